// Lit surfaces. Written once for GLSL 330 core and GLSL ES 3.00: the renderer puts the
// #version line (and the ES precision lines) in front.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// Shadow lookups start this far out along the surface normal (world units), which keeps lit
// surfaces from shadowing themselves.
uniform float uShadowNormalOffset;
uniform vec4 uTilingOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv * uTilingOffset.xy + uTilingOffset.zw;
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
