in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
// 1: the glyph atlas (one channel of coverage, taken as alpha); 0: a colour texture.
uniform float uCoverage;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 t = texture(uTexture, vUv);
  vec4 c = uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t;
  fragColor = vColor * c;
}
