#version 440
// A soft shadow of a rounded rectangle, computed from its distance field, so no
// offscreen layer is needed.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    vec4 box;       // x, y, width, height of the casting shape in the item
    float radius;
    float softness; // blur radius
    vec4 color;
};

float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec2 p = qt_TexCoord0 * itemSize;
    float d = roundedBox(p - (box.xy + box.zw * 0.5), box.zw * 0.5, radius);
    float s = max(softness, 0.5);
    float a = 1.0 - smoothstep(-s, s, d);
    fragColor = color * (a * qt_Opacity);
}
