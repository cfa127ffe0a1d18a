#version 440
// A band of light laid over a text's own layer: clear, `light`, clear across
// `bandWidth` points from `bandStart`, shown only where the text's letters are.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float textWidth;
    float bandStart;
    float bandWidth;
    vec4 light;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec4 text = texture(source, qt_TexCoord0);
    float u = (qt_TexCoord0.x * textWidth - bandStart) / max(bandWidth, 1.0);
    float g = (u <= 0.0 || u >= 1.0) ? 0.0 : 1.0 - abs(2.0 * u - 1.0);
    // The band over the text, masked by the text's coverage (premultiplied).
    float a = light.a * g * text.a;
    fragColor = (vec4(light.rgb * a, a) + text * (1.0 - a)) * qt_Opacity;
}
