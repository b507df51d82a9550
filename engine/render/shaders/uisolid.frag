in vec2 vUv;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

// Plain rectangles: the vertex colour alone.
void main() { fragColor = vColor; }
