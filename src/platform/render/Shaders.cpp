// The renderer's GLSL ES 3.00 sources, one chunk or program per section.
//
// Index:
//   [SECTION] instances  where a copy's or a posed part's matrix comes from
//   [SECTION] lighting   sun, fog, sky colour and the tone curve, shared by all
//   [SECTION] mesh       flat-shaded models and the ground, with the sun's shadow
//   [SECTION] shadow     depth only, from the sun
//   [SECTION] sky        the gradient behind everything, and the sun's disc
//   [SECTION] water      the water hole's ripples and glint
//   [SECTION] effects    blood, bullet streak and other camera-facing quads
//   [SECTION] stretch    a reduced-resolution view drawn onto the window
//   [SECTION] ui         widgets and text in screen pixels
#include "platform/render/Shaders.h"

namespace sr::render::shaders {

// [SECTION] instances: a rigid mesh's copy brings its matrix as instance
// attributes. A posed model's part matrices come in a uniform block (256 of
// them, the 16 KB every ES 3.0 driver offers); a vertex finds its matrix at
// the instance's base index plus its part number, so every pose of every copy
// of a model draws in one instanced call (split when the copies need more
// than 256 matrices). A uniform block rather than a texture: a texel fetch in
// llvmpipe's vertex stage costs far more than indexing uniforms, and vertices
// run on one thread there. SR_POSED picks the variant.
const char* const kInstanceChunk = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
layout(location = 4) in vec4 aTint;
layout(location = 5) in int aBase;
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;

#ifdef SR_POSED
layout(std140) uniform PartMatrices {
    mat4 uParts[256];
};

mat4 instanceMatrix() { return uParts[aBase + int(aPart + 0.5)]; }
#else
mat4 instanceMatrix() { return mat4(aModel0, aModel1, aModel2, aModel3); }
#endif

// Wind: sway grows with the vertex's height above its part's origin, phased
// by where the instance stands so a field of grass ripples instead of nodding.
uniform vec4 uWind;  // xy: sway (metres per metre of height) along world x/z, z: rate (rad/s), w: time (s)

vec3 windOffset(vec3 anchor, float heightMetres) {
    if (uWind.x == 0.0 && uWind.y == 0.0) return vec3(0.0);  // rigid groups skip the sines
    float phase = uWind.w * uWind.z + anchor.x * 0.23 + anchor.z * 0.19;
    float sway = sin(phase) * 0.65 + sin(phase * 2.7 + 1.3) * 0.35;
    return vec3(uWind.x, 0.0, uWind.y) * (sway * max(heightMetres, 0.0));
}
)";

const char* const kPosedDefine = "#define SR_POSED 1\n";

// Faceted meshes share vertices between faces (VertexReuse.h): a face's
// lighting comes from its last vertex, unblended. Other meshes (the ground's
// colour field, grass) blend their vertices' colours across the face.
const char* const kFacetedDefine = "#define SR_FACE flat\n#define SR_FACETED 1\n";
const char* const kBlendedDefine = "#define SR_FACE\n";

// What no caster's shadow can reach (ShadowCasterMask) draws in full sun with
// no shadow code at all: llvmpipe runs a shader's every line for every pixel,
// so a tap skipped inside the program still costs its first turn.
const char* const kSunlitDefine = "#define SR_SUNLIT 1\n";

// [SECTION] lighting, fog, sky colour and the tone curve, shared by every
// lit pass so the far land, the water's reflection and the sky agree.
const char* const kLightingChunk = R"(
uniform vec3 uSunDir;          // unit, toward the sun
uniform vec3 uSunColor;        // linear, intensity included
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec4 uFogParams;       // start m, 1 / (end - start) per m, max opacity, sun-glow share
uniform vec3 uCameraPos;
uniform float uExposure;
uniform vec3 uSkyZenith;
uniform vec3 uSkyMiddle;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunGlow;

vec3 hemisphereAmbient(vec3 n) {
    return mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
}

// Powers by repeated squaring: pow() costs a log and an exp per lane on a CPU rasteriser.
float sunGlowFactor(vec3 dir) {
    float c = max(dot(dir, uSunDir), 0.0);
    float c2 = c * c, c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
    return c4 * c2 * 0.55 + c16 * c16 * c16 * 0.6;
}

// The sky's colour along a view direction, without the sun's disc.
vec3 skyColor(vec3 dir) {
    float h = dir.y;
    // Three stops: warm haze at the horizon, pale blue above it, deep blue
    // overhead (two colours alone would mix orange and blue into grey).
    float up = clamp(h, 0.0, 1.0);
    vec3 above = mix(uSkyHorizon, uSkyMiddle, smoothstep(0.0, 0.22, up));
    above = mix(above, uSkyZenith, smoothstep(0.18, 0.85, up));
    vec3 below = mix(uSkyHorizon, uSkyGround, clamp(-h * 5.0, 0.0, 1.0));
    vec3 base = h >= 0.0 ? above : below;
    // The glow hugs the horizon: strongest low in the sky, where golden hour
    // lives. Blended toward, not added: orange added to blue would read lavender.
    float nearHorizon = 1.0 - clamp(abs(h) * 1.6, 0.0, 1.0);
    float glow = clamp(sunGlowFactor(dir) * (0.45 + 0.55 * nearHorizon), 0.0, 1.0);
    return mix(base, uSunGlow * 1.6, glow * 0.85);
}

// Fog amount (0..1) and colour toward a world point; the fog picks up the
// sun's glow so the far land melts into the sky around the sun too.
float fogAt(vec3 worldPos, out vec3 fogColor) {
    vec3 toPoint = worldPos - uCameraPos;
    float dist = length(toPoint);
    float f = clamp((dist - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    vec3 dir = toPoint / max(dist, 1e-4);
    fogColor = uFogColor + uSunGlow * sunGlowFactor(dir) * uFogParams.w;
    return f * f * (3.0 - 2.0 * f) * uFogParams.z;
}

vec3 applyFog(vec3 color, vec3 worldPos) {
    vec3 fogColor;
    float f = fogAt(worldPos, fogColor);
    return mix(color, fogColor, f);
}

// Filmic curve (ACES fit), then display encoding with gamma 2 (a square
// root: one instruction, where pow(1/2.2) is two transcendental calls).
vec3 toDisplay(vec3 c) {
    c *= uExposure;
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return sqrt(clamp(c, 0.0, 1.0));
}
)";

// [SECTION] mesh: flat-shaded, per-vertex colour, sun + shadow + hemisphere ambient + fog.
// Faces are flat, so light, fog and the tone curve are exact per vertex: the
// vertex shader finishes the colour twice (in sun, in shadow) and the
// fragment shader only blends the two by the shadow map's verdict.
const char* const kMeshVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;        // world -> shadow map (0..1 texture space, depth 0..1)
uniform float uShadowNormalOffset; // metres along the normal, against acne on slopes

SR_FACE out vec3 vLit;             // display colour in full sun
#ifndef SR_SUNLIT
SR_FACE out vec3 vShaded;          // display colour in the sun's shadow
out vec3 vShadowCoord;             // of the point itself...
#ifdef SR_FACETED
flat out vec3 vShadowOffset;       // ...and the push along the face's normal, added per pixel
#endif
out float vDistance;               // metres from the camera
flat out float vSunFacing;         // 0 when the face turns from the sun (no map lookup needed)
#endif
#ifndef SR_FACETED
// The sunlit and shadowed programs draw parts of one ground: the same depth
// to the bit, so either rejects the other's pixels. (Only the blended
// programs: invariance keeps the compiler from fusing the position's
// multiply-adds, and the faceted props never draw one copy twice.)
invariant gl_Position;
#endif

void main() {
    mat4 model = instanceMatrix();
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += windOffset(model[3].xyz, aPosition.y);
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 albedo = aColor.rgb * aTint.rgb;
    float direct = max(dot(n, uSunDir), 0.0);
    vec3 ambient = albedo * hemisphereAmbient(n);
    vec3 sun = albedo * uSunColor * direct;
    vec3 fogColor;
    float fog = fogAt(world.xyz, fogColor);
    vLit = toDisplay(mix(ambient + sun, fogColor, fog));
#ifndef SR_SUNLIT
    vShaded = toDisplay(mix(ambient, fogColor, fog));
    vSunFacing = direct > 0.0 ? 1.0 : 0.0;
    vDistance = distance(world.xyz, uCameraPos);
    vShadowCoord = (uShadowMatrix * vec4(world.xyz, 1.0)).xyz;
#ifdef SR_FACETED
    vShadowOffset = mat3(uShadowMatrix) * (n * uShadowNormalOffset);
#else
    // Blended faces interpolate the push too, so it can ride in the
    // coordinate: the same sum per pixel, three fewer values to interpolate.
    vShadowCoord += mat3(uShadowMatrix) * (n * uShadowNormalOffset);
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
SR_FACE in vec3 vLit;
out vec4 fragColor;
#ifdef SR_SUNLIT
void main() { fragColor = vec4(vLit, 1.0); }
#else
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;     // 1 / map size
uniform float uShadowStrength; // 0 = no shadows

SR_FACE in vec3 vShaded;
in vec3 vShadowCoord;
#ifdef SR_FACETED
flat in vec3 vShadowOffset;
#endif
in float vDistance;
flat in float vSunFacing;

uniform vec2 uShadowBands;     // x: four taps nearer than this (m); y: none beyond this (m), where no caster reaches
// Where on the map a caster may have been drawn (ShadowCasterMask): 128 rows
// of 128 cells, bit x % 32 of word x / 32 for the cell in column x.
uniform uvec4 uShadowCasters[128];

bool casterMayShade(vec2 onMap) {
    ivec2 cell = clamp(ivec2(onMap * 128.0), ivec2(0), ivec2(127));
    uint word = uShadowCasters[cell.y][cell.x >> 5];
    return ((word >> uint(cell.x & 31)) & 1u) != 0u;
}

// How many taps a pixel pays: four hardware-filtered ones (each a bilinear
// 2x2 compare) soften the edge near the camera, farther off one looks the
// same, and none is needed off the map, where no caster stands between the
// pixel and the sun, beyond the casters' reach or on a face turned from the
// sun. A loop rather than an if: llvmpipe runs both sides of an if for every
// pixel, but leaves a loop once no pixel of the block wants another turn, so
// a far pixel really pays one tap and a pixel in open sun or shade none.
int shadowTaps(vec3 coord) {
    bool onMap = coord.x > 0.0 && coord.x < 1.0 && coord.y > 0.0 && coord.y < 1.0 && coord.z < 1.0;
    if (!onMap || uShadowStrength <= 0.0 || vSunFacing < 0.5 || vDistance > uShadowBands.y) return 0;
    if (!casterMayShade(coord.xy)) return 0;
    return vDistance < uShadowBands.x ? 4 : 1;
}

float sunVisibility(vec3 coord) {
    int taps = shadowTaps(coord);
    vec2 o = taps == 4 ? uShadowTexel * 0.75 : vec2(0.0);
    float lit = 0.0;
    for (int i = 0; i < taps; ++i) {
        vec2 corner = vec2((i & 1) == 0 ? -o.x : o.x, i < 2 ? -o.y : o.y);
        lit += textureLod(uShadowMap, vec3(coord.xy + corner, coord.z), 0.0);
    }
    return taps == 0 ? 1.0 : lit / float(taps);
}

void main() {
#ifdef SR_FACETED
    vec3 coord = vShadowCoord + vShadowOffset;
#else
    vec3 coord = vShadowCoord;
#endif
    float visibility = mix(1.0, sunVisibility(coord), uShadowStrength);
    fragColor = vec4(mix(vShaded, vLit, visibility), 1.0);
}
#endif
)";

// [SECTION] shadow: depth only, from the sun.
const char* const kShadowVertex = R"(
uniform mat4 uLightViewProj;

void main() {
    mat4 model = instanceMatrix();
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += windOffset(model[3].xyz, aPosition.y);
    gl_Position = uLightViewProj * world;
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// [SECTION] sky: a screen-space grid at the far plane, drawn after the
// opaque meshes so only uncovered pixels pay. The gradient and the sun's
// glow are smooth, so they are finished per vertex (a few hundred) and the
// fragment shader only writes the colour; the sharp sun disc gets its own
// small quad (uSunPass = 1) with a per-pixel edge, drawn by its own program
// (SR_SUN_DISC): llvmpipe would run the disc's edge for every sky pixel were
// it one side of an if in the grid's program.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInvViewProj;    // of the view without translation
uniform float uSunPass;       // 0: the grid; 1: the sun's quad
uniform vec3 uSunNdc;         // the sun's position on screen (xy) and its quad's half size (z, NDC y units)
uniform float uAspect;        // width / height
out vec3 vDir;
out vec3 vColor;
void main() {
    vec2 ndc = uSunPass > 0.5 ? uSunNdc.xy + aNdc * vec2(uSunNdc.z / uAspect, uSunNdc.z) : aNdc;
    vec4 farPoint = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vDir = farPoint.xyz;      // w > 0 scales the direction but not where it points
    vColor = toDisplay(skyColor(normalize(vDir)));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
in vec3 vColor;
out vec4 fragColor;

#ifdef SR_SUN_DISC
uniform vec3 uSunDisc;        // linear colour of the disc
uniform float uSunDiscCos;    // cos of the disc's angular radius

void main() {
    vec3 dir = normalize(vDir);
    float c = dot(dir, uSunDir);
    float edge = fwidth(c) * 1.5 + 1e-5;
    float disc = smoothstep(uSunDiscCos - edge, uSunDiscCos + edge, c) * smoothstep(-0.02, 0.01, dir.y);
    fragColor = vec4(toDisplay(uSunDisc), disc);
}
#else
void main() { fragColor = vec4(vColor, 1.0); }
#endif
)";

const char* const kSunDiscDefine = "#define SR_SUN_DISC 1\n";

// [SECTION] water: a flat disc with moving ripples, sky reflection, sun glint.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorldPos;
out vec4 vColor;
out vec3 vShadowCoord;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vColor = aColor;
    vShadowCoord = (uShadowMatrix * world).xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kWaterFragment = R"(
uniform vec3 uDeepColor;
uniform vec3 uShallowColor;
uniform float uUseVertexColor; // 1: the mesh's colours are the water's; 0: colour.r is depth (built-in disc)
uniform float uTime;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
in vec3 vWorldPos;
in vec4 vColor;
in vec3 vShadowCoord;
out vec4 fragColor;

vec2 rippleSlope(vec2 p, float t) {
    // Three travelling waves; their gradients tilt the normal.
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.5, 0.85), d3 = vec2(0.15, -0.99);
    float k1 = 1.7, k2 = 2.9, k3 = 5.3;
    vec2 s = d1 * (k1 * 0.030 * cos(dot(d1, p) * k1 + t * 1.3))
           + d2 * (k2 * 0.018 * cos(dot(d2, p) * k2 + t * 1.9))
           + d3 * (k3 * 0.008 * cos(dot(d3, p) * k3 + t * 2.6));
    return s;
}

void main() {
    vec2 slope = rippleSlope(vWorldPos.xz, uTime);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    float fresnel = 0.03 + 0.97 * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
    vec3 reflected = skyColor(reflect(-toEye, n));
    vec3 body = uUseVertexColor > 0.5 ? vColor.rgb : mix(uShallowColor, uDeepColor, vColor.r);
    float visibility = 1.0;
    if (vShadowCoord.x > 0.0 && vShadowCoord.x < 1.0 && vShadowCoord.y > 0.0 && vShadowCoord.y < 1.0 && vShadowCoord.z < 1.0)
        visibility = mix(1.0, texture(uShadowMap, vShadowCoord), uShadowStrength);
    vec3 lit = body * (hemisphereAmbient(n) + uSunColor * max(dot(n, uSunDir), 0.0) * visibility * 0.6);
    vec3 h = normalize(uSunDir + toEye);
    vec3 glint = uSunColor * pow(max(dot(n, h), 0.0), 220.0) * 2.5 * visibility;
    vec3 color = mix(lit, reflected, fresnel * 0.85) + glint;
    float alpha = mix(0.80, 0.97, fresnel) * vColor.a;
    fragColor = vec4(toDisplay(applyFog(color, vWorldPos)), alpha);
}
)";

// [SECTION] effects: camera-facing quads built on the CPU (blood, bullet
// streak, muzzle glow). Premultiplied output so one blend mode covers both
// "over" (blood) and additive (streak) quads.
const char* const kEffectsVertex = R"(
layout(location = 0) in vec3 aPosition;  // world, metres
layout(location = 1) in vec2 aUv;        // -1..1 across, 0..1 along a streak
layout(location = 2) in vec4 aColor;     // linear rgb, straight alpha
layout(location = 3) in vec2 aShape;     // x: 0 soft dot, 1 streak; y: additive share 0..1
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
out vec2 vShape;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kEffectsFragment = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in vec2 vShape;
out vec4 fragColor;
void main() {
    float mask;
    if (vShape.x < 0.5) {
        float d = dot(vUv, vUv);
        mask = clamp(1.0 - d, 0.0, 1.0);
        mask = mask * mask * (3.0 - 2.0 * mask);
    } else {
        float across = clamp(1.0 - abs(vUv.x), 0.0, 1.0);
        mask = across * across * vUv.y * vUv.y;
    }
    float a = vColor.a * mask;
    vec3 rgb = toDisplay(applyFog(vColor.rgb, vWorldPos));
    fragColor = vec4(rgb * a, a * (1.0 - vShape.y));
}
)";

// [SECTION] stretch: the view drawn below the window's resolution, onto the
// window. One triangle over the whole screen (its corners from the vertex
// number, no buffers); the texture's linear filter does the scaling.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));  // (0,0) (4,0) (0,4)
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// [SECTION] ui: screen-space quads in pixels. Mode 0 samples the atlas
// (glyphs, sprites); modes 1 and 2 draw a rounded box or its outline from a
// signed distance, so corners, anti-aliasing and soft shadows cost no texture.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;     // pixels, origin top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;   // pixels from the shape's centre
layout(location = 4) in vec4 aShape;   // half width, half height, corner radius, edge softness (pixels)
layout(location = 5) in vec2 aMode;    // x: 0 textured, 1 box, 2 outline, 3 solid; y: outline width (pixels)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    vec2 ndc = aPos / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec2 vMode;
out vec4 fragColor;

float roundBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - radius;
}

void main() {
    if (vMode.x < 0.5) {
        fragColor = vColor * texture(uAtlas, vUv);
        return;
    }
    if (vMode.x > 2.5) {  // the inside of a big box: no edge to work out
        fragColor = vColor;
        return;
    }
    float d = roundBox(vLocal, vShape.xy, vShape.z);
    if (vMode.x > 1.5) d = abs(d + vMode.y * 0.5) - vMode.y * 0.5;
    float soft = max(vShape.w, 0.5);
    float coverage = 1.0 - smoothstep(-soft, soft, d);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace sr::render::shaders
