in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform sampler2D uMainTexture;

// The direction the sunlight travels, world space, unit length.
uniform vec3 uLightDirection;
// Light colour times intensity; black without a sun.
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;

// 0: no shadow, 1: one filtered tap, 2: soft (3×3 filtered taps).
uniform int uShadowMode;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
// Shadows fade out between x and y world units from the camera.
uniform vec2 uShadowFade;

// x: start, y: end (world units from the camera), z: 1 when fog is on.
uniform vec3 uFog;
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

float SunVisibility() {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit;
  if (uShadowMode == 1) {
    lit = texture(uShadowMap, p);
  } else {
    lit = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z));
    lit /= 9.0;
  }
  float distance = length(vWorldPosition - uCameraPosition);
  float fade = clamp((distance - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  return mix(1.0, mix(1.0, lit, uShadowStrength), 1.0 - fade);
}

void main() {
  vec4 albedo = uColor * texture(uMainTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);

  float sun = SunVisibility();
  float diffuse = max(dot(n, toLight), 0.0) * sun;
  vec3 halfway = normalize(toLight + toEye);
  float shininess = mix(8.0, 96.0, uSmoothness);
  float specular = pow(max(dot(n, halfway), 0.0), shininess) * uSmoothness * 0.5 * step(0.0, dot(n, toLight)) * sun;
  // A faint edge light keeps unlit silhouettes readable against the background.
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.2;

  vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse + uAmbient * rim) + uLightColor * specular + uEmission;
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, albedo.a);
}
