#ifdef VERTEX_LIT
#if SHADOW_MODE == 3
in vec3 vWorldPosition;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
// Worked out per vertex (see lit.vert): the lit colour, and what the sun adds under blob discs.
in vec4 vLit;
#ifdef TEXTURED
in vec3 vLitAdd;
#endif
#if SHADOW_MODE == 3
in vec3 vSun;
#ifdef TEXTURED
in vec3 vSunAdd;
#endif
#endif
#else
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
// The surface's colour; rgb emission and a smoothness.
flat in vec4 vColor;
flat in vec4 vEmission;
#endif
uniform sampler2D uMainTexture;

// The direction the sunlight travels, world space, unit length.
uniform vec3 uLightDirection;
// Light colour times intensity; black without a sun.
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;

// SHADOW_MODE, set when the program is built: 0 no shadow, 1 one filtered tap, 2 soft (four
// filtered taps), 3 blob discs without a shadow map; TEXTURED when the surface has a texture.
// A program per variant, so a software rasteriser never pays for lookups it skips.
#ifndef SHADOW_MODE
#define SHADOW_MODE 0
#endif
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
// Shadows fade out between x and y world units from the camera.
uniform vec2 uShadowFade;

// The blob discs over this surface: xyz the point above the disc, w its radius; and the world
// units below that point where each has faded out (the disc's radius plus its reach).
#define MAX_BLOBS 8
uniform vec4 uBlobs[MAX_BLOBS];
uniform float uBlobEnds[MAX_BLOBS];
uniform int uBlobCount;

// x: start, y: end (world units from the camera), z: 1 when fog is on.
uniform vec3 uFog;
uniform vec3 uFogColor;
// A screen fade over the whole frame, as if blended over it: the colour, as the frame would
// keep it, becomes mix(colour, rgb, a).
uniform vec4 uTint;

layout(location = 0) out vec4 fragColor;

vec3 Tinted(vec3 color) { return mix(min(color, vec3(1.0)), uTint.rgb, uTint.a); }

float SunVisibility() {
#if SHADOW_MODE == 0
  return 1.0;
#elif SHADOW_MODE == 3
  float lit = 1.0;
  for (int i = 0; i < uBlobCount; ++i) {
    vec3 d = vWorldPosition - uBlobs[i].xyz;
    float r = uBlobs[i].w;
    float below = -d.y;
    // Full strength down to the object's lowest point, then fading; nothing above its centre.
    float fade = step(0.0, below) * (1.0 - smoothstep(r, uBlobEnds[i], below));
    float disc = 1.0 - smoothstep(0.5 * r, r, length(d.xz));
    lit *= 1.0 - disc * fade;
  }
  return mix(1.0, lit, uShadowStrength);
#else
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float distance = length(vWorldPosition - uCameraPosition);
  float fade = clamp((distance - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  // Beyond the shadows' reach the taps would be faded out to nothing.
  if (fade >= 1.0) return 1.0;
#if SHADOW_MODE == 1
  float lit = texture(uShadowMap, p);
#else
  // Each tap is already a 2×2 comparison filtered by the sampler; four of them half a texel
  // apart cover a 3×3 texel footprint.
  vec2 d = uShadowTexel * 0.75;
  float lit = (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
               texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z))) *
              0.25;
#endif
  return mix(1.0, mix(1.0, lit, uShadowStrength), 1.0 - fade);
#endif
}

void main() {
#ifdef VERTEX_LIT
#ifdef TEXTURED
  vec4 texel = texture(uMainTexture, vUv);
  vec3 color = vLit.rgb * texel.rgb + vLitAdd;
  float alpha = vLit.a * texel.a;
#if SHADOW_MODE == 3
  color += (vSun * texel.rgb + vSunAdd) * SunVisibility();
#endif
  fragColor = vec4(Tinted(color), alpha);
#elif defined(TINT_PER_VERTEX)
  // Lit, fogged and tinted per vertex.
  fragColor = vLit;
#elif SHADOW_MODE == 3
  fragColor = vec4(Tinted(vLit.rgb + vSun * SunVisibility()), vLit.a);
#else
  fragColor = vec4(Tinted(vLit.rgb), vLit.a);
#endif
#else
#ifdef TEXTURED
  vec4 albedo = vColor * texture(uMainTexture, vUv);
#else
  vec4 albedo = vColor;
#endif
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);

  float sun = SunVisibility();
  float diffuse = max(dot(n, toLight), 0.0) * sun;
  vec3 halfway = normalize(toLight + toEye);
  float smoothness = vEmission.a;
  float shininess = mix(8.0, 96.0, smoothness);
  float specular = pow(max(dot(n, halfway), 0.0), shininess) * smoothness * 0.5 * step(0.0, dot(n, toLight)) * sun;
  // A faint edge light keeps unlit silhouettes readable against the background.
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.2;

  vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse + uAmbient * rim) + uLightColor * specular + vEmission.rgb;
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(Tinted(color), albedo.a);
#endif
}
