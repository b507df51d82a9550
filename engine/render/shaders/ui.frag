in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

// A colour texture (sprites), tinted. Kept this plain so a software rasteriser can take its
// fast path for textured, blended quads.
void main() { fragColor = vColor * texture(uTexture, vUv); }
