#version 440
// The halftone dot field: one dot per grid cell, swelling and turning to the
// accent along a swaying crest, quiet behind the words, at the sides and over
// the footer. Kept in step with ob::halftoneFragment, its CPU reference.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;        // drawable, pixels
    float time;
    float pitch;      // cell, pixels
    vec4 ink;
    vec4 accent;
    float stepPos;    // the smoothed progress
    float strength;
    float pixelScale; // backing scale factor
    float layoutMix;  // 0 centred to 1 split
};

float hash21(vec2 q) {
    q = fract(q * vec2(123.34, 456.21));
    q += dot(q, q + 45.32);
    return fract(q.x * q.y);
}

float noise(vec2 q) {
    vec2 i = floor(q);
    vec2 g = fract(q);
    vec2 u = g * g * (3.0 - 2.0 * g);
    float a = hash21(i);
    float b = hash21(i + vec2(1.0, 0.0));
    float c = hash21(i + vec2(0.0, 1.0));
    float d = hash21(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

void main() {
    vec2 f = qt_TexCoord0 * size;
    float h = size.y;
    float aspect = size.x / h;
    vec2 cell = floor(f / pitch);
    vec2 ctr = (cell + 0.5) * pitch;
    vec2 c = vec2(ctr.x, h - ctr.y) / h;
    float x = c.x / aspect;
    float t = time + 1.4 * stepPos;

    float centre = 0.12 + 0.62 * x + 0.10 * sin(4.2 * x + 0.55 * t) + 0.04 * sin(9.0 * x - 0.8 * t);
    float w = 0.17 + 0.05 * sin(0.45 * t + 2.0 * x);
    float d = (c.y - centre) / w;
    float crest = exp(-1.3 * d * d);
    float ripple = 0.5 + 0.5 * sin(11.0 * x - 2.2 * t + 1.5 * d);
    float drift = noise(3.2 * c + vec2(0.12 * t, -0.08 * t));
    float v = crest * mix(0.55, 1.0, ripple) * mix(0.8, 1.1, drift);

    float l = layoutMix;
    float edge = smoothstep(0.0, 0.06, x) * (1.0 - smoothstep(0.94, 1.0, x));
    vec2 m = vec2((x - mix(0.5, 0.25, l)) * aspect, c.y - mix(0.62, 0.55, l));
    float words = mix(0.3, 1.0, smoothstep(mix(0.12, 0.2, l), mix(0.5, 0.42, l), length(m)));
    float centred = mix(0.22, 1.0, smoothstep(0.3, 0.62, abs(x - 0.5) * aspect));
    float split = mix(0.18, 1.0, smoothstep(0.24, 0.36, abs(x - 0.25) * aspect));
    float side = mix(centred, split, l);
    float footer = smoothstep(0.08, 0.2, c.y);
    v = v * edge * words * side * footer;

    float base = 0.45 * pixelScale * footer;
    float r = mix(base, 0.33 * pitch, clamp(v, 0.0, 1.0));
    float cover = 1.0 - smoothstep(r - 0.75, r + 0.75, distance(f, ctr));
    if (cover <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 col = mix(ink.rgb, accent.rgb, smoothstep(0.25, 0.9, v));
    float a = cover * strength * mix(0.45, 1.0, smoothstep(0.0, 0.6, v));
    fragColor = vec4(col * a, a) * qt_Opacity;
}
