in vec4 vColor;
in vec2 vUv;

// 1: each quad is a round, soft-edged dot (particles); 0: plain colour (lines).
uniform float uRound;
// A screen fade over the whole frame, as if blended over it: mix(colour, rgb, a).
uniform vec4 uTint;

layout(location = 0) out vec4 fragColor;

void main() {
  float alpha = vColor.a;
  if (uRound > 0.5) alpha *= 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
  if (alpha <= 0.0) discard;
  fragColor = vec4(mix(min(vColor.rgb, vec3(1.0)), uTint.rgb, uTint.a), alpha);
}
