// Lit surfaces. Written once for GLSL 330 core and GLSL ES 3.00: the renderer puts the
// #version line (and the ES precision lines) in front, and the variant's defines:
// SHADOW_MODE (0 none, 1 hard, 2 soft, 3 blob discs) and, for the low quality, VERTEX_LIT (lighting worked
// out per vertex, so each pixel only blends the results) and TINT_PER_VERTEX (the screen fade's
// tint too, for plain untextured surfaces while there is no fade).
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

#ifdef VERTEX_LIT
// A surface under blob discs is drawn twice in the low quality, once with the disc maths where
// the discs fall and once without it: both programs must put its pixels at the same depth.
invariant gl_Position;
#endif

// Every pixel of the low quality costs the work of each value handed to it, so it gets only
// what its variant reads.
#if !defined(VERTEX_LIT) || SHADOW_MODE == 3
out vec3 vWorldPosition;
#endif
#if !defined(VERTEX_LIT) || defined(TEXTURED)
out vec2 vUv;
#endif
#ifndef VERTEX_LIT
out vec3 vNormal;
out vec4 vLightPosition;
flat out vec4 vColor;
flat out vec4 vEmission;
#endif

#ifdef VERTEX_LIT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
#ifdef TINT_PER_VERTEX
// The screen fade over the whole frame (see lit.frag), mixed in here: the variant drawn while
// there is none.
uniform vec4 uTint;
#endif
// The whole lighting, fog included, worked out here, so a pixel only adds up what the corners
// hand it: the colour is vLit.rgb (times the texture's rgb when textured) plus vLitAdd, and,
// under blob discs, what the sun adds, vSun.rgb (times the texture) plus vSunAdd, times how
// much of the sun reaches the pixel. a is the surface's alpha.
out vec4 vLit;
#ifdef TEXTURED
out vec3 vLitAdd;
#endif
#if SHADOW_MODE == 3
out vec3 vSun;
#ifdef TEXTURED
out vec3 vSunAdd;
#endif
#endif
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(aNormalMatrix * aNormal);
#if !defined(VERTEX_LIT) || SHADOW_MODE == 3
  vWorldPosition = world.xyz;
#endif
#if !defined(VERTEX_LIT) || defined(TEXTURED)
  vUv = aUv * aTilingOffset.xy + aTilingOffset.zw;
#endif
#ifndef VERTEX_LIT
  vNormal = normal;
  vColor = aColor;
  vEmission = aEmission;
#if SHADOW_MODE == 1 || SHADOW_MODE == 2
  vLightPosition = uLightViewProjection * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
#else
  vLightPosition = vec4(0.0, 0.0, 0.0, 1.0);
#endif
#endif
  gl_Position = uViewProjection * world;

#ifdef VERTEX_LIT
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float diffuse = max(dot(normal, toLight), 0.0);
  vec3 halfway = normalize(toLight + toEye);
  float smoothness = aEmission.a;
  float shininess = mix(8.0, 96.0, smoothness);
  float specular = pow(max(dot(normal, halfway), 0.0), shininess) * smoothness * 0.5 * step(0.0, dot(normal, toLight));
  float rim = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0) * 0.2;
  float fog = uFog.z > 0.5 ? clamp((length(world.xyz - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0)
                           : 0.0;
  // colour = mix(albedo * (other + sun * visibility) + highlight * visibility + emission, fog colour, fog),
  // split into the parts that do not depend on the texture or the visibility and those that do.
  float clear = 1.0 - fog;
  vec3 other = uAmbient * (1.0 + rim) * clear;
  vec3 sun = uLightColor * diffuse * clear;
  vec3 highlight = uLightColor * specular * clear;
  vec3 fixedAdd = aEmission.rgb * clear + uFogColor * fog;
#if SHADOW_MODE == 3
  vec3 scale = other;
#else
  vec3 scale = other + sun;
#endif
#ifdef TEXTURED
  vLit = vec4(aColor.rgb * scale, aColor.a);
#if SHADOW_MODE == 3
  vLitAdd = fixedAdd;
  vSun = aColor.rgb * sun;
  vSunAdd = highlight;
#else
  vLitAdd = fixedAdd + highlight;
#endif
#else
#if SHADOW_MODE == 3
  vLit = vec4(aColor.rgb * scale + fixedAdd, aColor.a);
  vSun = aColor.rgb * sun + highlight;
#elif defined(TINT_PER_VERTEX)
  // As the pixel would tint it but for the clamp to white first, which the frame's own clamp
  // does the same while uTint.a is 0: the pixel only writes what it is handed.
  vLit = vec4(mix(aColor.rgb * scale + fixedAdd + highlight, uTint.rgb, uTint.a), aColor.a);
#else
  vLit = vec4(aColor.rgb * scale + fixedAdd + highlight, aColor.a);
#endif
#endif
#endif
}
