in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

// The glyph atlas: one channel of coverage, taken as alpha (its white corner draws plain
// rectangles).
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
