#version 440
// An image cropped to fill a circle (centred, keeping its aspect ratio), with a
// soft edge, so a photo needs no offscreen layer to be round.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float aspect; // image width / height
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 uv = qt_TexCoord0;
    vec2 crop = aspect > 1.0 ? vec2(1.0 / aspect, 1.0) : vec2(1.0, aspect);
    vec2 tuv = 0.5 + (uv - 0.5) * crop;
    vec2 p = (uv - 0.5) * itemSize;
    float r = min(itemSize.x, itemSize.y) * 0.5;
    float a = 1.0 - smoothstep(-0.75, 0.75, length(p) - r);
    fragColor = texture(source, tuv) * (a * qt_Opacity);
}
