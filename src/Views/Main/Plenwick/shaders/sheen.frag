#version 440
// The glimmer's band of light over a block `size` points large with corners of
// `radius`: white rising to 0.32 and falling back across `bandWidth` points,
// tilted 18 degrees, its leading edge `bandX` points from the block's left;
// shown for the sweep's first 0.9 s of each 1.6 s. Written premultiplied with
// zero alpha, so it only adds light to what lies under it.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    // Seconds into the sweeps, moved by an animator.
    float t;
};

float roundedMask(vec2 p) {
    vec2 hs = size * 0.5;
    vec2 q = abs(p - hs) - (hs - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - d, 0.0, 1.0);
}

void main() {
    float phase = mod(max(t, 0.0), 1.6);
    if (phase >= 0.9) {
        fragColor = vec4(0.0);
        return;
    }
    float w = max(size.x, 1.0);
    float bandWidth = max(60.0, 0.45 * w);
    float bandX = min(phase / 0.9, 1.0) * w * 1.7 - w * 0.6;
    vec2 p = qt_TexCoord0 * size;
    // Into the band's own frame: about its centre, turned back by the tilt.
    vec2 centre = vec2(bandX + bandWidth * 0.5, size.y * 0.5);
    float c = cos(-0.31415927), s = sin(-0.31415927);
    vec2 d = p - centre;
    float u = (c * d.x - s * d.y) / bandWidth + 0.5;
    float g = (u <= 0.0 || u >= 1.0) ? 0.0 : 1.0 - abs(2.0 * u - 1.0);
    float light = 0.32 * g * roundedMask(p) * qt_Opacity;
    fragColor = vec4(vec3(light), 0.0);
}
