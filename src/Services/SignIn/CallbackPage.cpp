/*
 * Builds the web page the browser shows when a sign-in with a calendar or work service comes back,
 * in five outcomes: connected with details, connected, still finishing, failed and expired. Each
 * outcome assembles a body from the same small pieces (tile pair, heading, sentence, links,
 * footer) and passes it to document(), which adds the style, the wave script and one page script
 * and locks them in with a content policy. Outside text becomes markup through escaped() and
 * script text through jsString(), while fixed text goes in as it stands. Links use the app's own
 * URL scheme. Besides constants, only the finished style, the date formatter and the mark are kept
 * between calls.
 */
#include "Services/SignIn/CallbackPage.h"

#include "Support/Kit/LogoMark.h"

#include "Support/Characters.h"
#include "Support/Fmt.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using Service = CallbackPage::Service;
using Row = CallbackPage::Row;

// An address in the app's own scheme, so following it leaves the browser for the app. It is the
// back link of every outcome, and failure() also uses it for "Try again" when the service is
// unknown.
const QString kIntegrationsLink = u"plenwick://integrations"_s;
// closeTabScript() spells the same sentence again in JavaScript. Change both together, or the
// footer's wording switches as soon as the script runs.
const QString kCloseText = u"You can close this tab."_s;

// Outside text into markup: &, <, > and the double quote, in that order.
QString escaped(QStringView text) {
    // One pass over the source, so an entity written here is not escaped again, while one already
    // in the input is: "&lt;" becomes "&amp;lt;" and shows as typed. Single quotes pass through
    // unchanged, which the policy text in securityMeta() needs; attribute values made with this
    // therefore have to stand in double quotes.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case u'"': out += u"&quot;"_s; break;
        default: out += c;
        }
    }
    return out;
}

// A JavaScript string literal with its quotes. "<", ">" and "&" are written as
// escapes, so the literal can never end the script element it sits in.
QString jsString(const QString& text) {
    // The text is wrapped in a one-element array because a JSON document holds an array or an
    // object at the top. Cutting off the first and last byte then leaves the quoted string:
    // ["a\"b"] becomes "a\"b", with quotes, backslashes and control characters already escaped.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Less than two bytes means there are no brackets to cut off, so an empty literal stands in
    // and the script still parses.
    if (array.size() < 2) return u"\"\""_s;
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // The script engine turns these escapes back into the characters, so the text it shows is the
    // same. The three replacements contain none of the three characters, so their order does not
    // matter.
    literal.replace(u'<', u"\\u003c"_s).replace(u'>', u"\\u003e"_s).replace(u'&', u"\\u0026"_s);
    return literal;
}

// The colour declarations that style() puts into kStyle. They end without a semicolon because the
// template supplies what follows, either ";color:#FFFFFF" or the closing brace. In eight-digit
// colours the last two digits are the opacity: 12 in hex is 18 of 255, about 7%, a faint outline
// that keeps the white tile visible on a light page.
const char* tileColourRule(Service service) {
    switch (service) {
    case Service::google: return "background:#FFFFFF;box-shadow:inset 0 0 0 1px #0F111512";
    case Service::outlook: return "background:#0F6CBD";
    case Service::slack: return "background:#4A154B";
    case Service::linear: return "background:#5E6AD2";
    case Service::github: return "background:#0F1115";
    }
    return "";
}

// Completes the "Add another …" link in success(): "Add another workspace" for Slack and Linear,
// "Add another account" for the others.
QString noun(Service service) {
    return service == Service::slack || service == Service::linear ? u"workspace"_s : u"account"_s;
}

// The services' logos, our own simple artwork: white line drawings on the
// coloured tiles, a small calendar in its own colours on the white Google tile.
QString logo(Service service) {
    // The opening tag shared by the line drawings; each case that uses it has to close the element
    // itself. "currentColor" takes the white that kStyle sets on the coloured tiles. Neighbouring
    // literals are joined by the compiler into one, so the u at the front and the _s at the end
    // hold for all the pieces.
    const QString line =
        u"<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
        "stroke-linecap=\"round\" stroke-linejoin=\"round\" aria-hidden=\"true\">"_s;
    switch (service) {
    case Service::google:
        return u"<svg viewBox=\"0 0 24 24\" fill=\"none\" aria-hidden=\"true\">"
               "<rect x=\"3\" y=\"4.5\" width=\"18\" height=\"16.5\" rx=\"3\" stroke=\"#4285F4\" stroke-width=\"2\"/>"
               "<path d=\"M3.5 9.5h17\" stroke=\"#4285F4\" stroke-width=\"2\"/>"
               "<path d=\"M8 2.5v4M16 2.5v4\" stroke=\"#EA4335\" stroke-width=\"2\" stroke-linecap=\"round\"/>"
               "<rect x=\"6.5\" y=\"12.5\" width=\"4.5\" height=\"3.5\" rx=\"1\" fill=\"#34A853\"/>"
               "<rect x=\"13\" y=\"12.5\" width=\"4.5\" height=\"3.5\" rx=\"1\" fill=\"#FBBC04\"/></svg>"_s;
    case Service::outlook:
        return line +
               u"<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" rx=\"2.5\"/>"
               "<path d=\"m3.5 6.5 8.5 6.5 8.5-6.5\"/></svg>"_s;
    case Service::slack: return line + u"<path d=\"M9.5 3.5 8 20.5M16 3.5l-1.5 17M4 9h16.5M3.5 15H20\"/></svg>"_s;
    case Service::linear:
        return line +
               u"<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M4.5 13.5l6 6M3.5 9.5l11 11M6 5.5 18.5 18\"/>"
               "</svg>"_s;
    case Service::github:
        return line +
               u"<circle cx=\"6.5\" cy=\"5.5\" r=\"2.2\"/><circle cx=\"6.5\" cy=\"18.5\" r=\"2.2\"/>"
               "<circle cx=\"17.5\" cy=\"7.5\" r=\"2.2\"/><path d=\"M6.5 7.7v8.6M17.5 9.7c0 3.9-3 5.8-8.6 6.3\"/>"
               "</svg>"_s;
    }
    return {};
}

// The small icons of the tile row.
QString icon(QStringView name) {
    // A name other than "check" and "x" gets the chain link, which pair() asks for as "link" when
    // the service is unknown. The drawing has no size of its own: class "i" is 24px inside a tile
    // and 14px inside the knot.
    QString paths;
    if (name == u"check") paths = u"<path d=\"M20 6 9 17l-5-5\"/>"_s;
    else if (name == u"x") paths = u"<path d=\"M18 6 6 18M6 6l12 12\"/>"_s;
    else
        paths =
            u"<path d=\"M10 13a5 5 0 0 0 7.54.54l3-3a5 5 0 0 0-7.07-7.07l-1.72 1.71\"/>"
            "<path d=\"M14 11a5 5 0 0 0-7.54-.54l-3 3a5 5 0 0 0 7.07 7.07l1.71-1.71\"/>"_s;
    return u"<svg class=\"i\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
           "stroke-linecap=\"round\" stroke-linejoin=\"round\" aria-hidden=\"true\">"_s +
           paths + u"</svg>"_s;
}

// The mark, the knot with the verdict (none, true, false) and the service's tile.
QString pair(std::optional<Service> service, std::optional<bool> ok) {
    // Two questions in one value: whether there is a verdict at all, then which. finishing() and
    // stale() pass none and get a plain dot. Testing *ok before !ok would read an absent value.
    QString knot;
    if (!ok) knot = u"<span class=\"knot\"></span>"_s;
    else if (*ok) knot = u"<span class=\"knot ok\">"_s + icon(u"check") + u"</span>"_s;
    else knot = u"<span class=\"knot bad\">"_s + icon(u"x") + u"</span>"_s;
    // The text json::rawValue() gives becomes the tile's second class, so it has to match the
    // selectors in kStyle, such as .tile.slack. With another spelling the tile would lose its
    // colour and its white drawing.
    const QString tile =
        service ? u"<span class=\"tile "_s + json::rawValue(*service) + u"\">"_s + logo(*service) + u"</span>"_s
                : u"<span class=\"tile none\">"_s + icon(u"link") + u"</span>"_s;
    return u"<div class=\"pair\"><span class=\"tile mark\">"_s + CallbackPage::markSVG() + u"</span>"_s + knot + tile +
           u"</div>"_s;
}

// Treats an empty address like a missing one, so the footer code has a single case to test and
// cannot print "Signed in as" with nobody after it.
std::optional<QString> present(const std::optional<QString>& email) {
    return email && !email->isEmpty() ? email : std::nullopt;
}

// Returns plain text on purpose: foot() escapes it for markup and closeTabScript() encodes it as a
// script string. Escaping it here as well would show entities such as "&amp;" to the user.
QString footPrefix(const std::optional<QString>& email) {
    return email ? u"Signed in as "_s + *email + u" · "_s : QString();
}

// Only the prefix is escaped. `text` goes in as markup, so it must be fixed text or already
// escaped.
QString foot(const std::optional<QString>& email, const QString& text) { return escaped(footPrefix(email)) + text; }

// Writes the footer again once the page runs, with the same words the markup already has. It finds
// the paragraph by the id "label", which success(), connected() and finishing() set, and does
// nothing when there is none. textContent does not parse markup, so the address needs only the
// string encoding of jsString().
QString closeTabScript(const std::optional<QString>& email) {
    return u"(function(){\n  var label=document.getElementById('label'); if(label) label.textContent="_s +
           jsString(footPrefix(email)) + u"+'You can close this tab.';\n})();"_s;
}

// Where the browser offers no clipboard, a rejected promise stands in for the call, so a missing
// clipboard and a refused write end in the same handler. That one replaces the button's label with
// the details, which can then be read or copied by hand. The click handler is attached from the
// script because the page's policy blocks onclick attributes.
const QString kCopyScript =
    u"(function(){\n  var b=document.getElementById('copy'); if(!b) return;\n"
    "  b.addEventListener('click',function(){\n    var t=b.getAttribute('data-details');\n"
    "    (navigator.clipboard?navigator.clipboard.writeText(t):Promise.reject()).then(function(){b.textContent='Copied';},"
    "function(){b.textContent=t;});\n  });\n})();"_s;

// subLine() deals with counts below 2 before it gets here, so there is no word for the first.
QString ordinal(qsizetype n) {
    switch (n) {
    case 2: return u"second"_s;
    case 3: return u"third"_s;
    case 4: return u"fourth"_s;
    case 5: return u"fifth"_s;
    default: return QString::number(n) + u"th"_s;
    }
}

// The first user-perceived character of the name without surrounding spaces and "@".
QString initial(const QString& name) {
    // Trims a half-open range from both ends. For " @ana " `from` stops at 2 and `to` at 5, which
    // leaves "ana" and the initial "A". The check against the other end keeps the indexes inside
    // the string, and a name made only of spaces and "@" gives an empty initial.
    qsizetype from = 0, to = name.size();
    while (from < to && (name[from] == u' ' || name[from] == u'@')) ++from;
    while (to > from && (name[to - 1] == u' ' || name[to - 1] == u'@')) --to;
    if (from == to) return {};
    return Characters::first(name.mid(from, to - from)).toUpper();
}

// The second class name selects the colours in kStyle, so the two have to be renamed together.
QString badgeHTML(Row::Badge badge) {
    switch (badge) {
    case Row::Badge::fresh: return u"<span class=\"badge new\">New</span>"_s;
    case Row::Badge::synced: return u"<span class=\"badge synced\">Synced</span>"_s;
    case Row::Badge::reconnect: return u"<span class=\"badge reconnect\">Needs reconnect</span>"_s;
    }
    return {};
}

// The initial is taken from the raw name and escaped afterwards. Taken from the escaped name, one
// that starts with "<" would show "&", the first character of its entity.
QString rowHTML(const Row& row) {
    return u"<li><span class=\"initial\">"_s + escaped(initial(row.name)) + u"</span><span class=\"who\"><b>"_s +
           escaped(row.name) + u"</b><small>"_s + escaped(row.detail) + u"</small></span>"_s + badgeHTML(row.badge) +
           u"</li>"_s;
}

// Escapes the address only. `cls` and `text` go in as they are, so callers pass fixed words.
QString anchor(const QString& cls, const QString& href, const QString& text) {
    return u"<a class=\""_s + cls + u"\" href=\""_s + escaped(href) + u"\">"_s + text + u"</a>"_s;
}

// The light colours are the default, and the dark block overrides the same variables. The wave
// script reads --paper, --grain and --accent and parses them as hex, so those three must stay in
// three- or six-digit form. The entrance delays cover six children, as many as the longest body
// has: success() with its list. Under reduced motion the animations are removed altogether, which
// leaves everything visible, since the hidden state exists only in the keyframes.
const QString kStyle =
    uR"css(:root{--paper:#F2F4F7;--grain:#9AA1AE;--accent:#1F3B63;--accentSoft:#E9EEF6;--ink:#0F1115;--ink2:#4E5563;--ink3:#8D94A1;--raised:#FFFFFF;--line:#E3E6EC;--button:#0F1115;--onButton:#FFFFFF;--sage:#E3F6F3;--sageInk:#0B5550;--danger:#D64545;--ease:cubic-bezier(.16,1,.3,1)}
@media (prefers-color-scheme:dark){:root{--paper:#101216;--grain:#6B717D;--accent:#93B3E0;--accentSoft:#1A2433;--ink:#ECEEF2;--ink2:#A3A9B6;--ink3:#6B717D;--raised:#1B1E24;--line:#262A31;--button:#ECEEF2;--onButton:#0F1115;--sage:#163634;--sageInk:#B5EDE6;--danger:#F2555A}}
*{box-sizing:border-box}
html{height:100%}
body{margin:0;min-height:100%;display:flex;align-items:center;justify-content:center;padding:48px 24px;background:var(--paper);color:var(--ink);font-family:"Geist",system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;-webkit-font-smoothing:antialiased;-moz-osx-font-smoothing:grayscale;text-rendering:optimizeLegibility}
#field{position:fixed;inset:0;width:100%;height:100%;z-index:0;pointer-events:none;opacity:0;transition:opacity .9s var(--ease)}
#field.on{opacity:1}
main{position:relative;z-index:1;width:100%;max-width:560px;margin:0 auto;display:flex;flex-direction:column;align-items:center;gap:18px;text-align:center}
.pair{display:flex;align-items:center;gap:14px}
.tile{width:56px;height:56px;border-radius:14px;display:flex;align-items:center;justify-content:center;overflow:hidden;flex:none}
.tile svg{width:30px;height:30px}
.tile .i{width:24px;height:24px}
.tile.mark{border-radius:13px}
.tile.mark svg{width:56px;height:56px}
.tile.google{%GOOGLE%}
.tile.outlook{%OUTLOOK%;color:#FFFFFF}
.tile.slack{%SLACK%;color:#FFFFFF}
.tile.linear{%LINEAR%;color:#FFFFFF}
.tile.github{%GITHUB%;color:#FFFFFF}
.tile.none{background:var(--raised);box-shadow:inset 0 0 0 1px var(--line);color:var(--ink2)}
.knot{width:28px;height:28px;border-radius:50%;background:var(--line);display:flex;align-items:center;justify-content:center;flex:none}
.knot .i{width:14px;height:14px;stroke-width:2.4}
.knot.ok{background:var(--sage);color:var(--sageInk)}
.knot.bad{background:var(--accentSoft);color:var(--accent)}
h1{font-family:"Newsreader","Iowan Old Style",Georgia,serif;font-weight:400;font-size:34px;line-height:1.15;letter-spacing:-.5px;margin:0;text-wrap:balance}
.sub{color:var(--ink2);font-size:14px;line-height:1.5;max-width:480px;margin:0;text-wrap:pretty}
.rows{list-style:none;margin:0;padding:0;text-align:left;width:100%;max-width:380px;background:var(--raised);border:1px solid var(--line);border-radius:12px;overflow:hidden}
.rows li{display:flex;align-items:center;gap:12px;padding:10px 14px}
.rows li+li{border-top:1px solid var(--line)}
.initial{width:26px;height:26px;border-radius:7px;background:var(--paper);color:var(--ink2);font-size:12px;font-weight:600;display:flex;align-items:center;justify-content:center;flex:none}
.who{display:flex;flex-direction:column;flex:1;min-width:0}
.who b{font-size:13px;font-weight:500}
.who small{font-size:12px;color:var(--ink3);margin-top:2px}
.badge{font-size:11px;font-weight:500;padding:3px 8px;border-radius:6px;white-space:nowrap}
.badge.new{background:var(--accentSoft);color:var(--accent)}
.badge.synced{background:var(--paper);color:var(--ink3)}
.badge.reconnect{background:#FDF3DD;color:#7A4F00}
.actions{display:flex;flex-wrap:wrap;justify-content:center;gap:10px;margin-top:8px}
.actions a{display:inline-flex;align-items:center;justify-content:center;height:40px;padding:0 20px;border-radius:10px;font-size:13px;font-weight:500;text-decoration:none;transition:transform .15s var(--ease),opacity .15s var(--ease),background-color .15s var(--ease)}
.actions a:active{transform:scale(.97)}
.primary{color:var(--onButton);background:var(--button);box-shadow:0 2px 6px #0F111524}
.primary:hover{opacity:.88}
.secondary{color:var(--ink);background:var(--raised);box-shadow:inset 0 0 0 1px #0F111512,0 4px 14px #0F11150F}
.secondary:hover{background:var(--paper)}
.foot{font-size:12px;color:var(--ink3);margin:0}
.code{font-family:"Geist Mono",ui-monospace,SFMono-Regular,Menlo,monospace;font-size:11px;color:var(--ink3);margin:0}
.code button{font:inherit;color:var(--ink2);background:none;border:0;padding:0;cursor:pointer;text-decoration:underline;text-underline-offset:2px}
.code button:hover{color:var(--ink)}
@keyframes rise{from{opacity:0;transform:translateY(8px);filter:blur(6px)}to{opacity:1;transform:none;filter:none}}
@keyframes pop{from{transform:scale(.4)}to{transform:scale(1)}}
main>*{animation:rise .7s var(--ease) both}
main>:nth-child(2){animation-delay:.06s}
main>:nth-child(3){animation-delay:.12s}
main>:nth-child(4){animation-delay:.18s}
main>:nth-child(5){animation-delay:.24s}
main>:nth-child(6){animation-delay:.3s}
.knot{animation:pop .5s cubic-bezier(.3,1.5,.5,1) .35s both}
@media (prefers-reduced-motion:reduce){*,*::before,*::after{animation:none!important;transition:none!important}})css"_s;

QString style() {
    // Filled in on the first call and shared afterwards. "%OUTLOOK%;color:#FFFFFF", for instance,
    // turns into "background:#0F6CBD;color:#FFFFFF". The placeholders have to be gone before
    // document() hashes the style, because the hash must fit the text that is sent.
    static const QString css = [] {
        QString s = kStyle;
        s.replace(u"%GOOGLE%"_s, QLatin1String(tileColourRule(Service::google)));
        s.replace(u"%OUTLOOK%"_s, QLatin1String(tileColourRule(Service::outlook)));
        s.replace(u"%SLACK%"_s, QLatin1String(tileColourRule(Service::slack)));
        s.replace(u"%LINEAR%"_s, QLatin1String(tileColourRule(Service::linear)));
        s.replace(u"%GITHUB%"_s, QLatin1String(tileColourRule(Service::github)));
        return s;
    }();
    return css;
}

// The dotted wave behind the page, drawn with WebGL; without WebGL the canvas
// stays invisible. Its warmth (1 or 0) comes from the body's data-warm.
const QString kFieldScript =
    uR"js((function(){
  var cv=document.getElementById('field'); if(!cv) return;
  var warm=document.body.getAttribute('data-warm')==='1'?1:0;
  var gl=null;
  try{gl=cv.getContext('webgl',{premultipliedAlpha:false})||cv.getContext('experimental-webgl',{premultipliedAlpha:false});}catch(e){gl=null;}
  if(!gl) return;
  var fsrc=['precision highp float;',
    'uniform vec2 res;uniform float scale;uniform vec3 bg;uniform vec3 ink;uniform vec3 accent;',
    'uniform float strength;uniform float warm;uniform float t;',
    'float hash(vec2 p){p=fract(p*vec2(123.34,456.21));p+=dot(p,p+45.32);return fract(p.x*p.y);}',
    'float noise(vec2 p){vec2 i=floor(p);vec2 f=fract(p);vec2 u=f*f*(3.0-2.0*f);',
    ' return mix(mix(hash(i),hash(i+vec2(1.0,0.0)),u.x),mix(hash(i+vec2(0.0,1.0)),hash(i+vec2(1.0,1.0)),u.x),u.y);}',
    'void main(){',
    ' vec2 f=gl_FragCoord.xy;float h=res.y;float aspect=res.x/res.y;',
    ' float pitch=12.0*scale;vec2 cell=floor(f/pitch);vec2 centre=(cell+0.5)*pitch;vec2 c=centre/h;float x=c.x/aspect;',
    ' float line=0.12+0.62*x+0.10*sin(4.2*x+0.55*t)+0.04*sin(9.0*x-0.8*t);',
    ' float width=0.17+0.05*sin(0.45*t+2.0*x);',
    ' float dist=(c.y-line)/width;float crest=exp(-1.3*dist*dist);',
    ' float ripple=0.5+0.5*sin(11.0*x-2.2*t+1.5*dist);',
    ' float drift=noise(3.2*c+vec2(0.12*t,-0.08*t));',
    ' float v=crest*mix(0.55,1.0,ripple)*mix(0.8,1.1,drift);',
    ' v*=smoothstep(0.0,0.06,x)*(1.0-smoothstep(0.94,1.0,x));',
    ' v*=mix(0.25,1.0,smoothstep(0.16,0.5,length(vec2((x-0.5)*aspect,c.y-0.5))));',
    ' float radius=mix(0.45*scale,0.33*pitch,clamp(v,0.0,1.0));',
    ' float cover=1.0-smoothstep(radius-0.75,radius+0.75,distance(f,centre));',
    ' vec3 col=mix(ink,accent,smoothstep(0.25,0.9,v)*warm);',
    ' float alpha=cover*strength*mix(0.45,1.0,smoothstep(0.0,0.6,v));',
    ' gl_FragColor=vec4(mix(bg,col,alpha),1.0);',
    '}'].join('\n');
  function shader(type,src){var s=gl.createShader(type);gl.shaderSource(s,src);gl.compileShader(s);return gl.getShaderParameter(s,gl.COMPILE_STATUS)?s:null;}
  var vs=shader(gl.VERTEX_SHADER,'attribute vec2 p;void main(){gl_Position=vec4(p,0.0,1.0);}');
  var fs=shader(gl.FRAGMENT_SHADER,fsrc);
  if(!vs||!fs) return;
  var pr=gl.createProgram();gl.attachShader(pr,vs);gl.attachShader(pr,fs);gl.linkProgram(pr);
  if(!gl.getProgramParameter(pr,gl.LINK_STATUS)) return;
  gl.useProgram(pr);
  gl.bindBuffer(gl.ARRAY_BUFFER,gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER,new Float32Array([-1,-1,1,-1,-1,1,-1,1,1,-1,1,1]),gl.STATIC_DRAW);
  var at=gl.getAttribLocation(pr,'p');gl.enableVertexAttribArray(at);gl.vertexAttribPointer(at,2,gl.FLOAT,false,0,0);
  var u={};['res','scale','bg','ink','accent','strength','warm','t'].forEach(function(n){u[n]=gl.getUniformLocation(pr,n);});
  var dark=window.matchMedia('(prefers-color-scheme: dark)');
  var still=window.matchMedia('(prefers-reduced-motion: reduce)');
  function colour(name){
    var v=getComputedStyle(document.documentElement).getPropertyValue(name).trim().replace('#','');
    if(v.length===3) v=v.charAt(0)+v.charAt(0)+v.charAt(1)+v.charAt(1)+v.charAt(2)+v.charAt(2);
    var n=parseInt(v.slice(0,6),16)||0;
    return [((n>>16)&255)/255,((n>>8)&255)/255,(n&255)/255];
  }
  var d=1;
  function setup(){
    d=window.devicePixelRatio||1;
    cv.width=Math.max(1,Math.round(window.innerWidth*d));cv.height=Math.max(1,Math.round(window.innerHeight*d));
    gl.viewport(0,0,cv.width,cv.height);
    gl.uniform3fv(u.bg,colour('--paper'));gl.uniform3fv(u.ink,colour('--grain'));gl.uniform3fv(u.accent,colour('--accent'));
    gl.uniform1f(u.strength,dark.matches?0.6:0.42);gl.uniform1f(u.warm,warm);
  }
  var start=performance.now(),raf=0;
  function frame(){
    raf=0;
    var t=still.matches?0:(performance.now()-start)/1000;
    gl.uniform2f(u.res,cv.width,cv.height);gl.uniform1f(u.scale,d);gl.uniform1f(u.t,t);
    gl.drawArrays(gl.TRIANGLES,0,6);
    cv.classList.add('on');
    if(!still.matches) raf=window.requestAnimationFrame(frame);
  }
  function kick(){if(!raf) raf=window.requestAnimationFrame(frame);}
  function listen(q,f){if(q.addEventListener) q.addEventListener('change',f); else if(q.addListener) q.addListener(f);}
  setup();kick();
  window.addEventListener('resize',function(){setup();kick();});
  listen(dark,function(){setup();kick();});
  listen(still,kick);
})();)js"_s;

// The policy hash of one inline element's text.
QString hashSource(const QString& text) {
    // The browser computes the same SHA-256 over the UTF-8 text between the tags and compares the
    // Base64 form. A single differing character, even a newline, makes it ignore the element, so
    // `text` must be exactly what is written there. The single quotes are part of the policy's
    // syntax.
    return u"'sha256-"_s +
           QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64()) + u"'"_s;
}

// The page may run its own two scripts and style and show inline images, and
// nothing else: no requests leave it (the address bar holds a one-time code),
// and no referrer goes with a link that is followed.
QString securityMeta(const QString& styleText, const QStringList& scripts) {
    // One hash per script, separated by spaces; a script that is not in the list will not run. The
    // hashes cover whole elements only, so style attributes and inline event handlers in new
    // markup would be ignored: use classes in kStyle and listeners in the scripts instead.
    QStringList scriptHashes;
    for (const QString& script : scripts) scriptHashes << hashSource(script);
    const QString policy =
        u"default-src 'none'; script-src "_s + scriptHashes.join(u' ') + u"; style-src "_s + hashSource(styleText) +
        u"; img-src data:; font-src 'none'; connect-src 'none'; base-uri 'none'; form-action 'none'"_s;
    return u"<meta http-equiv=\"Content-Security-Policy\" content=\""_s + escaped(policy) +
           u"\">\n<meta name=\"referrer\" content=\"no-referrer\">"_s;
}

// Escapes the title itself, so callers pass it as plain text. `body` and `pageScript` are inserted
// unchanged and must be finished markup and script. `warm` is true on the two pages that report
// success and lets the wave take on the accent colour.
QString document(const QString& title, const QString& body, bool warm, const QString& pageScript) {
    // The fonts are the bundled or system ones named in the style; nothing is fetched.
    const QString styleText = u"\n"_s + style() + u"\n"_s;
    // The line breaks around each text are part of what is hashed. The same variables go to
    // securityMeta() and between the tags, so the two cannot drift apart; a break added only in
    // the markup below would disable that element.
    const QString fieldText = u"\n"_s + kFieldScript + u"\n"_s;
    // With no page script, as in stale(), this is just the two line breaks, and the empty element
    // still gets a matching hash.
    const QString pageText = u"\n"_s + pageScript + u"\n"_s;
    // The order matters. A policy in a meta element governs only what follows it, so it stands
    // before the style and the scripts. The scripts come last because they look up the canvas, the
    // footer and the copy button at once, without waiting for the page to load. The live region
    // lets a screen reader announce the outcome without interrupting.
    return u"<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"light dark\">\n"_s +
           securityMeta(styleText, {fieldText, pageText}) + u"\n<title>"_s + escaped(title) + u"</title>\n<style>"_s +
           styleText + u"</style>\n</head>\n<body data-warm=\""_s + (warm ? u"1"_s : u"0"_s) +
           u"\">\n<canvas id=\"field\" aria-hidden=\"true\"></canvas>\n<main role=\"status\" aria-live=\"polite\">"_s +
           body + u"</main>\n<script>"_s + fieldText + u"</script>\n<script>"_s + pageText +
           u"</script>\n</body>\n</html>\n"_s;
}

// `w` must already be escaped, since the sentence goes straight into the markup. `n` is the number
// of rows success() was given: 0 and 1 get the introduction to the service, larger counts say
// which one this is, so 3 with Linear reads "… is your third Linear workspace."
QString subLine(Service service, const QString& w, qsizetype n) {
    if (n < 2) {
        switch (service) {
        case Service::google:
        case Service::outlook: return w + u" · Its calendars are now in your week."_s;
        case Service::slack: return w + u" workspace · Plenwick will watch mentions, DMs and threads you’re in."_s;
        case Service::linear: return w + u" workspace · Issues assigned to you now land in your Inbox."_s;
        case Service::github:
            // The "@" is added here and in the sentence for several accounts, so the name is
            // expected without it.
            return u"@"_s + w + u" · Review requests and issues assigned to you now land in your Inbox."_s;
        }
        return {};
    }
    const QString nth = ordinal(n);
    switch (service) {
    case Service::google:
    case Service::outlook:
        return w + u" is your "_s + nth + u" "_s + CallbackPage::displayName(service) +
               u" account. All of their calendars sit in one week."_s;
    case Service::slack:
        return w + u" is your "_s + nth +
               u" Slack workspace. Plenwick watches mentions, DMs and threads you’re in across all of them."_s;
    case Service::linear:
        return w + u" is your "_s + nth +
               u" Linear workspace. Issues assigned to you in any of them land in your Inbox."_s;
    case Service::github:
        return u"@"_s + w + u" is your "_s + nth +
               u" GitHub account. Reviews and issues from each land in your Inbox."_s;
    }
    return {};
}

}  // namespace

// ---- services ----------------------------------------------------------------

QString CallbackPage::displayName(Service service) {
    // These names go into headings and sentences without escaping, so they must stay free of
    // markup characters.
    switch (service) {
    case Service::google: return u"Google Calendar"_s;
    case Service::outlook: return u"Outlook"_s;
    case Service::slack: return u"Slack"_s;
    case Service::linear: return u"Linear"_s;
    case Service::github: return u"GitHub"_s;
    }
    return {};
}

// The same link serves for a first try, a retry and another account; only the raw value at its end
// differs.
QString CallbackPage::connectLink(Service service) { return u"plenwick://connect/"_s + json::rawValue(service); }

// Looks for a name anywhere in the path, in any case, so "/oauth/Microsoft/callback" gives
// outlook. The first match wins, which makes the order count: a path with both "linear" and
// "github" gives linear. Without a match the result is absent, and the pages that accept that fall
// back to the link icon and general wording.
std::optional<CallbackPage::Service> CallbackPage::serviceFromPath(QStringView path) {
    const QString p = path.toString().toLower();
    if (p.contains(u"slack"_s)) return Service::slack;
    if (p.contains(u"linear"_s)) return Service::linear;
    if (p.contains(u"github"_s)) return Service::github;
    if (p.contains(u"microsoft"_s) || p.contains(u"outlook"_s)) return Service::outlook;
    if (p.contains(u"google"_s)) return Service::google;
    return std::nullopt;
}

std::optional<CallbackPage::Service> CallbackPage::serviceFromRawValue(QStringView raw) {
    return json::fromRawValue<Service>(raw);
}

const Fmt::DateFormatter& CallbackPage::stamp() {
    // Made on first use and kept while the program runs, so the returned reference stays valid.
    // The pattern has neither year nor time zone.
    static const Fmt::DateFormatter formatter(u"MMM d h:mm a");
    return formatter;
}

const QString& CallbackPage::markSVG() {
    // Asked for once and then reused. The 56 is the same number as the 56px kStyle gives the
    // mark's tile and drawing, so change them together. pair() inserts the result as markup.
    static const QString svg = V8LogoMark::svg(56);
    return svg;
}

// ---- reasons -------------------------------------------------------------------

QString CallbackPage::plainReason(const QString& code, const QString& service) {
    // Codes are compared exactly, case included, so callers pass them raw. The answer is plain
    // text with the service's name woven in, and failure() escapes it as a whole.
    if (code == u"access_denied"_s || code == u"user_cancelled"_s || code == u"cancelled"_s)
        return u"You pressed Cancel on "_s + service +
               u"’s permission screen, so nothing was shared. Try again when you’re ready."_s;
    if (code == u"invalid_state"_s || code == u"state_mismatch"_s)
        return u"This sign-in link belongs to an earlier attempt, so it can’t be used. Start again from Plenwick."_s;
    if (code == u"expired"_s || code == u"timed_out"_s || code == u"expired_token"_s)
        return u"This sign-in took too long to come back. Try again — it only takes a moment."_s;
    // The "details below" are the code and time that failure() prints under its links with a copy
    // button; this sentence and the general one make sense only on that page.
    if (code == u"invalid_scope"_s)
        return service +
               u" didn’t accept the permissions Plenwick asked for. Try again; if it keeps happening, copy the details "
               "below and send them to us."_s;
    // Every other code, an empty one included, ends here. The code itself is not lost, as
    // failure() shows it next to the time.
    return service +
           u" didn’t finish the hand-off. Try again — and if it keeps happening, copy the details below and send them "
           "to us."_s;
}

// ---- pages ---------------------------------------------------------------------

QString CallbackPage::success(Service service, const QString& workspace, const QList<Row>& rows,
                              const std::optional<QString>& signedInAs) {
    const std::optional<QString> email = present(signedInAs);
    // Escaped once, here, because subLine() builds markup from it.
    const QString w = escaped(workspace);
    QString body = pair(service, true) + u"<h1>"_s + displayName(service) + u" is connected.</h1><p class=\"sub\">"_s +
                   subLine(service, w, rows.size()) + u"</p>"_s;
    // The same threshold as in subLine(): the list appears exactly when the sentence counts
    // accounts. A single row would only repeat the name already given there.
    if (rows.size() >= 2) {
        body += u"<ul class=\"rows\">"_s;
        for (const Row& row : rows) body += rowHTML(row);
        body += u"</ul>"_s;
    }
    body += u"<div class=\"actions\">"_s + anchor(u"primary"_s, kIntegrationsLink, u"Back to Plenwick"_s) +
            anchor(u"secondary"_s, connectLink(service), u"Add another "_s + noun(service)) +
            u"</div><p class=\"foot\" id=\"label\">"_s + foot(email, kCloseText) + u"</p>"_s;
    return document(displayName(service) + u" is connected · Plenwick"_s, body, true, closeTabScript(email));
}

// The success page for when no workspace or rows are at hand. The service may be unknown too, so
// the heading names none and only the tile tells which it was.
QString CallbackPage::connected(std::optional<Service> service, const std::optional<QString>& signedInAs) {
    const std::optional<QString> email = present(signedInAs);
    const QString body = pair(service, true) +
                         u"<h1>You’re connected.</h1>"
                         "<p class=\"sub\">Head back to Plenwick — it’s already picking things up.</p>"
                         "<div class=\"actions\">"_s +
                         anchor(u"primary"_s, kIntegrationsLink, u"Back to Plenwick"_s) +
                         u"</div><p class=\"foot\" id=\"label\">"_s + foot(email, kCloseText) + u"</p>"_s;
    return document(u"Connected · Plenwick"_s, body, true, closeTabScript(email));
}

// Makes no claim about the outcome: the knot carries no verdict and the wave stays neutral,
// because the app is still working and only it can tell the result.
QString CallbackPage::finishing(std::optional<Service> service, const std::optional<QString>& signedInAs) {
    const std::optional<QString> email = present(signedInAs);
    const QString body =
        pair(service, std::nullopt) +
        u"<h1>Finishing up in Plenwick.</h1>"
        "<p class=\"sub\">Plenwick is still completing this sign-in. Head back to it to see whether it "
        "worked.</p><div class=\"actions\">"_s +
        anchor(u"primary"_s, kIntegrationsLink, u"Back to Plenwick"_s) + u"</div><p class=\"foot\" id=\"label\">"_s +
        foot(email, kCloseText) + u"</p>"_s;
    return document(u"Finishing up · Plenwick"_s, body, false, closeTabScript(email));
}

QString CallbackPage::failure(std::optional<Service> service, const QString& error, const QDateTime& at) {
    // Stands in for the name in the reason and the title. The heading has its own wording for an
    // unknown service.
    const QString name = service ? displayName(*service) : u"Your account"_s;
    // plainReason() gets the code as it came, since an escaped one might no longer match. Escaping
    // afterwards also covers the name inside the sentence.
    const QString reason = escaped(plainReason(error, name));
    const QString code = error.isEmpty() ? u"unknown"_s : escaped(error);
    const QString time = escaped(stamp().string(at));
    // A known service starts its sign-in again directly; otherwise the link leads to the app's
    // integrations, where the user can choose one.
    const QString tryLink = service ? connectLink(*service) : kIntegrationsLink;
    const QString heading = service ? displayName(*service) + u" didn’t connect."_s : u"That didn’t connect."_s;
    // The button's data-details repeats the visible code and time. Both are escaped for the
    // markup, but the script reads the attribute decoded, so a code such as "a<b" is copied with
    // its real "<". The id "copy" is what kCopyScript looks for.
    const QString body = pair(service, false) + u"<h1>"_s + heading + u"</h1><p class=\"sub\">"_s + reason +
                         u"</p><div class=\"actions\">"_s + anchor(u"primary"_s, tryLink, u"Try again"_s) +
                         anchor(u"secondary"_s, kIntegrationsLink, u"Back to Plenwick"_s) +
                         u"</div><p class=\"code\">Error code: "_s + code + u" · "_s + time +
                         u" · <button type=\"button\" id=\"copy\" data-details=\""_s + code + u" · "_s + time +
                         u"\">Copy details</button></p>"_s;
    return document(name + u" didn’t connect · Plenwick"_s, body, false, kCopyScript);
}

QString CallbackPage::stale(std::optional<Service> service, const std::optional<QString>& signedInAs) {
    const std::optional<QString> email = present(signedInAs);
    // Starting again needs a service to start with. Without one, the way back to the app moves up
    // to be the main button, so the page still has one.
    QString actions = service ? anchor(u"primary"_s, connectLink(*service), u"Start again"_s) +
                                    anchor(u"secondary"_s, kIntegrationsLink, u"Back to Plenwick"_s)
                              : anchor(u"primary"_s, kIntegrationsLink, u"Back to Plenwick"_s);
    // No verdict in the knot, as an old link says nothing about how the newer attempt went. The
    // footer has no "label" id because no script touches it, which is why the page script below is
    // empty.
    const QString body = pair(service, std::nullopt) +
                         u"<h1>This sign-in link has expired.</h1><p class=\"sub\">It belongs to an earlier attempt. "
                         "Head back to Plenwick — if it’s still waiting, finish in the newest tab, or start again from "
                         "there.</p><div class=\"actions\">"_s +
                         actions + u"</div><p class=\"foot\">"_s + foot(email, kCloseText) + u"</p>"_s;
    return document(u"Link expired · Plenwick"_s, body, false, QString());
}
