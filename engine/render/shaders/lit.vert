// Lit surfaces. Written once for GLSL 330 core and GLSL ES 3.00: the renderer puts the
// #version line (and the ES precision lines) in front, and the variant's defines:
// SHADOW_MODE (0 none, 1 hard, 2 soft, 3 blob discs) and, for the low quality, VERTEX_LIT (lighting worked
// out per vertex, so each pixel only blends the results).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: every surface is drawn as an instance, so the renderers that share a mesh and
// a texture go in one draw.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
// rgb emission, a smoothness.
layout(location = 11) in vec4 aEmission;
layout(location = 12) in vec4 aTilingOffset;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
// Shadow lookups start this far out along the surface normal (world units), which keeps lit
// surfaces from shadowing themselves.
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
flat out vec4 vColor;
flat out vec4 vEmission;

#ifdef VERTEX_LIT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;

// What the sun adds (shadowed in the fragment stage), what the rest of the light adds, the
// highlight, and the fog factor.
out vec3 vSunLight;
out vec3 vOtherLight;
out vec3 vHighlight;
out float vFogFactor;
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = normalize(aNormalMatrix * aNormal);
  vUv = aUv * aTilingOffset.xy + aTilingOffset.zw;
  vColor = aColor;
  vEmission = aEmission;
#if SHADOW_MODE == 1 || SHADOW_MODE == 2
  vLightPosition = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
#else
  vLightPosition = vec4(0.0, 0.0, 0.0, 1.0);
#endif
  gl_Position = uViewProjection * world;

#ifdef VERTEX_LIT
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float diffuse = max(dot(vNormal, toLight), 0.0);
  vec3 halfway = normalize(toLight + toEye);
  float smoothness = aEmission.a;
  float shininess = mix(8.0, 96.0, smoothness);
  float specular = pow(max(dot(vNormal, halfway), 0.0), shininess) * smoothness * 0.5 * step(0.0, dot(vNormal, toLight));
  float rim = pow(1.0 - max(dot(vNormal, toEye), 0.0), 3.0) * 0.2;
  vSunLight = uLightColor * diffuse;
  vOtherLight = uAmbient * (1.0 + rim);
  vHighlight = uLightColor * specular;
  vFogFactor = uFog.z > 0.5 ? clamp((length(world.xyz - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0)
                            : 0.0;
#endif
}
