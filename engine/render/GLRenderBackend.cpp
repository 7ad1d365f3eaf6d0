// OpenGL ES 3.0 drawing. Front faces are clockwise on screen: the engine's meshes wind
// clockwise seen from outside in its left-handed world, and the view matrix's z flip keeps that
// winding on screen. State changes are tracked so that a run of draws with the same program,
// culling and blending sets them once.
#include "engine/render/GLRenderBackend.h"

#include "engine/assets/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GLShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>

namespace engine {

namespace {

/// Floats per vertex: position 3, normal 3, uv 2, colour 4.
constexpr int kVertexFloats = 12;
/// Frames a texture may go unused before it is freed.
constexpr int64_t kForgetTextureFrames = 600;

// Compiles one shader stage and returns its name, or 0 after logging the driver's message. A
// failed shader is deleted here, so the caller only has to test for 0. Messages longer than the
// 2048-byte buffer are cut short but stay terminated.
GLuint Compile(GLenum type, const std::string& source, const char* label) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(Fmt("RENDER: the {} shader does not compile: {}", label, log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds one program from the shared vertex source and a fragment source specialised by the given
// macro. GLSL requires the version directive to come first, so the macro is defined after it and
// before the fragment text. Returns 0 on failure with nothing left allocated.
GLuint Link(const char* define) {
    const std::string header = Fmt("#version 300 es\n#define {} 1\n", define);
    GLuint vs = Compile(GL_VERTEX_SHADER, "#version 300 es\n" + std::string(GLShaders::kVertex), "vertex");
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + GLShaders::kFragment, define);
    // Both stages are compiled before this test, so errors in both get logged in one run, and
    // whichever one succeeded is released.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL keeps it until the program that uses it is
    // deleted. From here on the program is the only name left to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError(Fmt("RENDER: the {} program does not link: {}", define, log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Formats GL error codes the way the GL headers write them: 1280 becomes 0x500.
std::string Hex(GLenum value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

/// Inverse transpose of the upper 3×3 of a model matrix, column-major.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 inv = model.inverse();
    // The inverse is read with its indices swapped, which does the transposing: the output's
    // column 0, row 2 comes from inv(0, 2). Normals need this matrix to stay perpendicular to
    // surfaces under non-uniform scale.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 3 + row] = inv(col, row);
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        // Core OpenGL ES 3.0 has no mirror-once mode, so it is drawn as endless mirroring.
        case TextureWrapMode::Mirror:
        case TextureWrapMode::MirrorOnce:
            return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Repeat:
            break;
    }
    return GL_REPEAT;
}

/// The GL state the draws change, as last set.
struct StateCache {
    GLuint program = 0;
    // The -1 values match no real mode, so the first UseCull, UseBlend or UseDepthWrite after a
    // reset reaches GL whatever it asks for.
    int cull = -1;
    int blend = -1;
    int depthWrite = -1;
    GLuint texture = 0;
    GLuint vao = 0;
};

// One cache for the whole process, not one per back end. It must agree with the real GL state:
// code that binds a program, texture or vertex array either records it here or resets the cache
// before the next draw.
StateCache gState;

// Mode 0 draws both sides, 1 discards front faces and 2 discards back faces. Which side counts as
// front depends on the glFrontFace call made at the start of each frame.
void UseCull(int mode) {
    if (mode == gState.cull) return;
    gState.cull = mode;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
    }
}

/// 0 opaque, 1 alpha blended, 2 additive.
void UseBlend(int mode) {
    if (mode == gState.blend) return;
    gState.blend = mode;
    if (mode == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha stays meaningful. Additive draws
        // leave it as it was; blended draws accumulate coverage, so 0.5 over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75.
        if (mode == 2)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void UseDepthWrite(bool on) {
    if (static_cast<int>(on) == gState.depthWrite) return;
    gState.depthWrite = on ? 1 : 0;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

}  // namespace

GLRenderBackend::GLRenderBackend(GameWindow& window) : window_(&window) {}

// Returns a ready back end or null. The window is kept as a plain pointer, so it has to outlive
// the back end.
std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(GameWindow& window) {
    std::unique_ptr<GLRenderBackend> backend(new GLRenderBackend(window));
    if (!backend->Init()) {
        // Init can stop halfway. FreeAll skips names that are still 0 and clears the rest, so the
        // destructor that runs next finds nothing to free a second time.
        backend->FreeAll();
        Debug::LogError("RENDER: the OpenGL back end cannot start; drawing nothing (the null back end runs)");
        return nullptr;
    }
    return backend;
}

bool GLRenderBackend::Init() {
    // The order must match the ProgramId values, because Draw and DrawShadows index programs_ with
    // those.
    const char* defines[kProgramCount] = {"LIT", "UNLIT", "PARTICLES", "SHADOW"};
    for (int i = 0; i < kProgramCount; ++i) {
        Program& p = programs_[static_cast<size_t>(i)];
        p.id = Link(defines[i]);
        if (!p.id) return false;
        // A uniform that a variant doesn't use gets location -1, and GL silently ignores writes to
        // -1. That is why the drawing code can set the same uniforms on every program without
        // asking which variant it has.
        auto at = [&](const char* uniform) { return glGetUniformLocation(p.id, uniform); };
        p.model = at("u_model");
        p.view = at("u_view");
        p.projection = at("u_projection");
        p.normalMatrix = at("u_normalMatrix");
        p.color = at("u_color");
        p.mainTex = at("u_mainTex");
        p.hasTexture = at("u_hasTexture");
        p.emission = at("u_emission");
        p.lightDir = at("u_lightDir");
        p.lightColor = at("u_lightColor");
        p.ambient = at("u_ambient");
        p.fogMode = at("u_fogMode");
        p.fogParams = at("u_fogParams");
        p.fogColor = at("u_fogColor");
        p.shadowAlpha = at("u_shadowAlpha");
        glUseProgram(p.id);
        // The sampler stays on texture unit 0 for good; drawing binds textures to that unit only.
        // The program has to be current for this call to reach it.
        glUniform1i(p.mainTex, 0);
    }
    glUseProgram(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The blob-shadow disc: a quad over -1..1 in XZ whose uv is its position.
    Mesh quad("BlobShadow");
    quad.vertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    quad.uv({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    quad.triangles({0, 1, 2, 0, 2, 3});
    UploadMesh(quad);
    // The quad's GL names move out of the mesh table into shadowQuad_. Erasing the entry drops the
    // table's copy without deleting the GL objects, so they have one owner and FreeAll frees them
    // once.
    shadowQuad_ = meshes_[quad.instanceId()];
    meshes_.erase(quad.instanceId());

    // GL errors are sticky until read, so this one test covers the texture and mesh set-up above.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Debug::LogError(Fmt("RENDER: OpenGL error {} while preparing the renderer", Hex(error)));
        return false;
    }
    Debug::Log(
        Fmt("RENDER: drawing with OpenGL ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return true;
}

// GL names mean something only in the context that made them, so the methods that can be called
// from outside a frame ask this before touching GL.
bool GLRenderBackend::ContextCurrent() const {
    return GameWindow::current() == window_ && window_->hasGLContext();
}

// Without the right context, delete calls could hit another context's objects or none at all, so
// the names are merely forgotten.
GLRenderBackend::~GLRenderBackend() {
    if (ContextCurrent())
        FreeAll();
    else
        Abandon();
}

// Requires the context to be current. Ends in Abandon, which zeroes every name, so a second call
// deletes nothing.
void GLRenderBackend::FreeAll() {
    auto freeMesh = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    };
    for (auto& [id, m] : meshes_)
        freeMesh(m);
    freeMesh(shadowQuad_);
    for (auto& [id, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    // The colour texture isn't deleted here: DrawToTexture registers it in textures_ under the
    // target's id, and the loop above has already freed it.
    for (auto& [id, t] : targets_) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    if (white_) glDeleteTextures(1, &white_);
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    Abandon();
}

// Resets the bookkeeping without any GL call, which makes it usable when the context is gone.
void GLRenderBackend::Abandon() {
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    textureFiles_.clear();
    shadowQuad_ = GpuMesh{};
    white_ = 0;
    programs_ = {};
    gState = StateCache{};
}

// Creates the mesh's GL objects on the first call and refills them on later ones. Draw skips
// meshes that have not been through here. The caller must have the context current.
void GLRenderBackend::UploadMesh(const Mesh& mesh) {
    GpuMesh& m = meshes_[mesh.instanceId()];
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // Interleaved layout with a stride of 12 * 4 = 48 bytes: position at byte 0, normal at 12,
        // uv at 24 and colour at 32. The attribute numbers must match the vertex shader's inputs,
        // and the offsets must match the fill loop below.
        const GLsizei stride = kVertexFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // that array is bound. Draw then only needs to bind the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    }
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    const size_t n = positions.size();
    std::vector<float>& data = uploadVertices_;
    data.assign(n * kVertexFloats, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* v = data.data() + i * kVertexFloats;
        v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
        // An optional attribute counts only when it has one entry per vertex; otherwise normals
        // and uvs stay zero and the colour becomes white, which leaves the material's colour
        // unchanged when multiplied.
        if (normals.size() == n) v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
        if (uvs.size() == n) v[6] = uvs[i].x, v[7] = uvs[i].y;
        const Color c = colors.size() == n ? colors[i] : Color::white;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    std::vector<uint32_t>& indices = uploadIndices_;
    indices.clear();
    m.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.GetTriangles(s);
        // All sub-meshes share one index buffer, and each range holds its first index and count.
        // Lists of 6 and 3 indices give (0, 6) and (6, 3).
        m.ranges.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The vertex array must be bound before the index buffer, or the binding below would alter
    // whichever array was bound last.
    glBindVertexArray(m.vao);
    gState.vao = m.vao;
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), usage);
}

void GLRenderBackend::ReleaseMesh(uint64_t meshId) {
    auto it = meshes_.find(meshId);
    if (it == meshes_.end()) return;
    // With another context current, only the table entry goes. Clearing the cached name matters
    // because GL may hand the same number to a new array, which Draw would then take for already
    // bound.
    if (ContextCurrent()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        if (gState.vao == it->second.vao) gState.vao = 0;
    }
    meshes_.erase(it);
}

// Copies the texture's pixels and sampling settings into the slot, creating its GL name if needed.
// It leaves the texture bound and says so in gState.
unsigned GLRenderBackend::Upload(const Texture2D& texture, GpuTexture& slot) {
    if (!slot.id) glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_2D, slot.id);
    gState.texture = slot.id;
    // Rows are tightly packed. With GL's default alignment of 4, an RGB24 image 3 pixels wide
    // would be read as 12 bytes a row instead of 9 and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    switch (texture.format()) {
        case TextureFormat::RGBA32:
            break;
        case TextureFormat::RGB24:
            internal = GL_RGB8;
            format = GL_RGB;
            break;
        case TextureFormat::Alpha8:
            // One channel read as white with that alpha (glyph atlases).
            internal = GL_R8;
            format = GL_RED;
            swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
            swizzle[3] = GL_RED;
            break;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, texture.width(), texture.height(), 0, format, GL_UNSIGNED_BYTE,
                 texture.GetRawTextureData().data());
    // The swizzle is set for every format, not just Alpha8, because a reused slot could still
    // carry the one from an earlier upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    if (texture.filterMode == FilterMode::Point) {
        minFilter = magFilter = GL_NEAREST;
    } else if (texture.filterMode == FilterMode::Trilinear) {
        // Mipmaps are built from level 0, so this has to follow glTexImage2D. Only trilinear
        // filtering reads them; the other modes skip the cost.
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode));
    slot.version = texture.version();
    return slot.id;
}

// Picks the texture to bind: the material's own texture object first, then the one named by its
// file, and else the plain white pixel with hasTexture false. Uploads on first use or when the
// version has changed.
unsigned GLRenderBackend::TextureFor(const Material& material, bool& hasTexture) {
    const Texture2D* texture = material.GetTexture().get();
    if (!texture && !material.mainTexture().empty()) {
        auto it = textureFiles_.find(material.mainTexture());
        // The result of a load is kept even when it is null, so a file that can't be loaded isn't
        // tried again on each draw.
        if (it == textureFiles_.end())
            it =
                textureFiles_
                    .emplace(material.mainTexture(), Assets::Load<Texture2D>(material.mainTexture()).shared())
                    .first;
        texture = it->second.get();
    }
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        hasTexture = false;
        return white_;
    }
    hasTexture = true;
    GpuTexture& slot = textures_[texture->instanceId()];
    slot.lastUsed = frame_;
    if (!slot.id || slot.version != texture->version()) Upload(*texture, slot);
    return slot.id;
}

void GLRenderBackend::ForgetUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // DrawFrame calls this on every 120th frame, so freeing comes a little after the limit. A
        // texture last used in frame 100 survives frame 600 (500 unused) and goes in frame 720
        // (620 unused). If it is needed again, TextureFor uploads it anew.
        if (frame_ - it->second.lastUsed > kForgetTextureFrames) {
            glDeleteTextures(1, &it->second.id);
            if (gState.texture == it->second.id) gState.texture = 0;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the program current and sends the values shared by a whole pass, once per program and
// pass. The fog colour is outside that test, since additive and ordinary draws may alternate on
// one program.
void GLRenderBackend::SetFrameUniforms(Program& p, const FrameSetup& frame, bool blackFog) {
    if (gState.program != p.id) {
        glUseProgram(p.id);
        gState.program = p.id;
    }
    // Uniforms belong to their program and survive switching, so a matching stamp means the values
    // are still there. Callers must raise pass_ whenever the frame set-up changes, or stale
    // matrices would be used.
    if (p.passStamp != pass_) {
        p.passStamp = pass_;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, frame.view.data());
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, frame.projection.data());
        glUniform3f(p.lightDir, frame.towardsLight.x, frame.towardsLight.y, frame.towardsLight.z);
        SetColor3(p.lightColor, frame.lightColor);
        SetColor3(p.ambient, frame.look.ambientLight);
        int mode = 0;
        if (frame.look.fog) {
            switch (frame.look.fogMode) {
                case FogMode::Linear:
                    mode = 1;
                    break;
                case FogMode::Exponential:
                    mode = 2;
                    break;
                case FogMode::ExponentialSquared:
                    mode = 3;
                    break;
            }
        }
        glUniform1i(p.fogMode, mode);
        glUniform3f(p.fogParams, frame.look.fogStartDistance, frame.look.fogEndDistance,
                    frame.look.fogDensity);
    }
    // Additive draws fade to nothing in fog, not to the fog's colour.
    SetColor3(p.fogColor, blackFog ? Color::black : frame.look.fogColor);
}

// Draws one sub-mesh. The transparent flag turns blending on and depth writing off; the screen
// flag also turns culling off. Items whose mesh isn't uploaded, or whose sub-mesh index is out of
// range or empty, are skipped quietly.
void GLRenderBackend::Draw(const DrawItem& item, const FrameSetup& frame, bool transparent, bool screen) {
    auto found = meshes_.find(item.mesh->instanceId());
    if (found == meshes_.end()) return;
    const GpuMesh& gm = found->second;
    if (item.subMesh < 0 || static_cast<size_t>(item.subMesh) >= gm.ranges.size()) return;
    const auto [first, count] = gm.ranges[static_cast<size_t>(item.subMesh)];
    if (count == 0) return;

    const Material& material = *item.material;
    const ShaderKind kind = item.shader;
    ProgramId id = kUnlit;
    if (kind == ShaderKind::Lit || kind == ShaderKind::Transparent)
        id = kLit;
    else if (kind == ShaderKind::Particles)
        id = kParticles;
    const bool additive = kind == ShaderKind::Particles && material.GetFloat("_Additive") >= 0.5f;
    Program& p = programs_[id];
    SetFrameUniforms(p, frame, additive);

    // The material stores the mode as a float; adding 0.5 before truncating rounds it, so 1.9999
    // becomes 2. Values above 2 fall back to culling back faces.
    const int cull = material.HasFloat("_Cull") ? static_cast<int>(material.GetFloat("_Cull") + 0.5f)
                                                : BuiltinShaders::DefaultCull(kind);
    UseCull(screen ? 0 : (cull < 0 || cull > 2 ? 2 : cull));
    const bool blends = transparent || BuiltinShaders::Blends(kind);
    UseBlend(!blends ? 0 : (additive ? 2 : 1));
    // Depth writing follows the list the item came from, not its shader: a blending shader in the
    // opaque list still writes depth.
    UseDepthWrite(!transparent);

    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.localToWorld.data());
    float normal[9];
    NormalMatrix(item.localToWorld, normal);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normal);
    const Color& c = material.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    if (id == kLit)
        SetColor3(p.emission,
                  material.HasColor("_EmissionColor") ? material.GetColor("_EmissionColor") : Color::black);
    bool hasTexture = false;
    // TextureFor may upload, which binds the texture and updates gState, so the comparison has to
    // come after the call.
    const GLuint texture = TextureFor(material, hasTexture);
    if (texture != gState.texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        gState.texture = texture;
    }
    glUniform1i(p.hasTexture, hasTexture ? 1 : 0);
    if (gState.vao != gm.vao) {
        glBindVertexArray(gm.vao);
        gState.vao = gm.vao;
    }
    // With a buffer bound, the last argument is a byte offset rather than a pointer: a range
    // starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

// Blends the discs over the opaque geometry. They are depth-tested but don't write depth, so
// overlapping shadows don't hide each other.
void GLRenderBackend::DrawShadows(const std::vector<ShadowDraw>& shadows, const FrameSetup& frame) {
    if (shadows.empty() || !shadowQuad_.vao) return;
    Program& p = programs_[kShadow];
    SetFrameUniforms(p, frame, false);
    UseCull(0);
    UseBlend(1);
    UseDepthWrite(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the discs towards the viewer in depth, so that they don't flicker
    // against the ground they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowQuad_.vao);
    gState.vao = shadowQuad_.vao;
    for (const ShadowDraw& s : shadows) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, s.localToWorld.data());
        glUniform1f(p.shadowAlpha, s.alpha);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GLRenderBackend::DrawFrame(const FrameSetup& frame, const std::vector<const DrawItem*>& opaque,
                                const std::vector<ShadowDraw>& shadows,
                                const std::vector<const DrawItem*>& transparent,
                                const std::vector<const DrawItem*>& screen) {
    // Counted even when nothing can be drawn, since the ages of textures are measured in these
    // frames.
    ++frame_;
    if (!ContextCurrent()) return;
    const GameViewLayout& layout = window_->layout();
    viewX_ = layout.view.x;
    viewY_ = layout.viewBottom();
    viewW_ = layout.view.width;
    viewH_ = layout.view.height;
    if (viewW_ <= 0 || viewH_ <= 0) return;

    // Other code may have changed GL state since the last frame, so nothing cached is relied on.
    gState = StateCache{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewX_, viewY_, viewW_, viewH_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the colour and depth masks. If an earlier transparent draw had left depth
    // writing off, the depth buffer would not be cleared.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    ClearAndDraw(frame, opaque, shadows, transparent, viewX_, viewY_, viewW_, viewH_, 1.0f);
    DrawScreen(screen);

    // Puts back common GL defaults for whatever uses the context next, then resets the cache
    // because these calls bypass it.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    gState = StateCache{};

    if (frame_ % 120 == 0) ForgetUnusedTextures();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Debug::LogOnce(LogLevel::Warning, Fmt("render.gl.error.{}", static_cast<unsigned>(error)),
                       Fmt("RENDER: OpenGL error {} while drawing a frame", Hex(error)));
}

// Shared by the window and render textures; the caller has already bound the framebuffer and set
// the viewport. Opaque items come first so that shadows and transparent items blend over them and
// are hidden behind them. Without a camera, nothing is cleared or drawn.
void GLRenderBackend::ClearAndDraw(const FrameSetup& frame, const std::vector<const DrawItem*>& opaque,
                                   const std::vector<ShadowDraw>& shadows,
                                   const std::vector<const DrawItem*>& transparent, int x, int y, int w,
                                   int h, float clearAlpha) {
    if (frame.hasCamera) {
        GLbitfield clear = 0;
        switch (frame.clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, clearAlpha);
                clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
                break;
            case CameraClearFlags::Depth:
                clear = GL_DEPTH_BUFFER_BIT;
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        if (clear) {
            // The viewport doesn't limit glClear, so the scissor rectangle keeps it from wiping
            // the window outside the game view.
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            glClearDepthf(1.0f);
            glClear(clear);
            glDisable(GL_SCISSOR_TEST);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // A new pass number makes each program take this camera's matrices, light and fog on its
        // first use.
        ++pass_;
        for (const DrawItem* item : opaque)
            Draw(*item, frame, false);
        DrawShadows(shadows, frame);
        for (const DrawItem* item : transparent)
            Draw(*item, frame, true);
        // Screen items are drawn after this and so are layered by their list order alone.
        glDisable(GL_DEPTH_TEST);
    }
}

// Replaces the target's GL objects with new ones of the given size, leaving the window's
// framebuffer bound. Returns whether GL accepts the combination.
bool GLRenderBackend::MakeTarget(GpuTarget& t, int width, int height) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // ForgetUnusedTextures may already have freed the colour texture, because textures_ holds the
    // same name.
    if (t.color && glIsTexture(t.color)) glDeleteTextures(1, &t.color);
    t = GpuTarget{};
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // The outcome is remembered, so DrawToTexture skips an unusable target instead of rebuilding
    // it on every call at the same size.
    t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!t.complete)
        Debug::LogOnce(LogLevel::Warning, "render.gl.target",
                       Fmt("RENDER: a {} x {} render texture cannot be drawn into", width, height));
    return t.complete;
}

void GLRenderBackend::DrawToTexture(const RenderTexture& target, const FrameSetup& frame,
                                    const std::vector<const DrawItem*>& opaque,
                                    const std::vector<const DrawItem*>& transparent) {
    if (!ContextCurrent()) return;
    const int w = target.width(), h = target.height();
    if (w <= 0 || h <= 0) return;
    GpuTarget& t = targets_[target.instanceId()];
    // Rebuilt when new, resized, or when its colour texture was freed as unused meanwhile.
    if (!t.fbo || t.width != w || t.height != h || !glIsTexture(t.color)) MakeTarget(t, w, h);
    if (!t.complete) return;
    // Registering the colour texture under the target's id lets TextureFor find it like any other.
    // The matching version keeps Upload from overwriting the drawn picture, and lastUsed keeps it
    // from being freed.
    GpuTexture& slot = textures_[target.instanceId()];
    slot.id = t.color;
    slot.version = target.version();
    slot.lastUsed = frame_;

    gState = StateCache{};
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    // A render texture keeps the camera's background alpha, so that a preview can stand on the
    // interface without a box around it.
    ClearAndDraw(frame, opaque, {}, transparent, 0, 0, w, h, frame.clearColor.a);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    gState = StateCache{};
}

// Relies on the view size that DrawFrame stored and on the viewport it set, so it must run within
// DrawFrame.
void GLRenderBackend::DrawScreen(const std::vector<const DrawItem*>& screen) {
    if (screen.empty()) return;
    // Game-view pixels, origin bottom-left; plain colours: full ambient, no light, no fog.
    FrameSetup pixels;
    pixels.projection =
        Matrix4x4::Ortho(0.0f, static_cast<float>(viewW_), 0.0f, static_cast<float>(viewH_), -1.0f, 1.0f);
    pixels.look.ambientLight = Color::white;
    // Without a new pass number, programs used by the camera pass would keep its projection and
    // fog.
    ++pass_;
    for (const DrawItem* item : screen)
        Draw(*item, pixels, true, true);
}

// Reads the game view, not the whole window, as 4 bytes per pixel. Returns false with the outputs
// untouched when there is no context or no area; after a GL error it also returns false, but they
// have been overwritten.
bool GLRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ContextCurrent()) return false;
    const GameViewLayout& layout = window_->layout();
    const int x = layout.view.x, y = layout.viewBottom(), w = layout.view.width, h = layout.view.height;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(w) * 4u;
    rgba.resize(raw.size());
    // With h = 3, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int r = 0; r < h; ++r)
        std::copy_n(raw.data() + static_cast<size_t>(h - 1 - r) * row, row,
                    rgba.data() + static_cast<size_t>(r) * row);
    width = w;
    height = h;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
