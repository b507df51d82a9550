// Depth of shadow casters as the sun sees them.
layout(location = 0) in vec3 aPosition;
// Per instance, as for lit surfaces.
layout(location = 3) in mat4 aModel;

uniform mat4 uLightViewProjection;

void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
