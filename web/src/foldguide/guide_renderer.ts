// The fold guide on the GPU: every panel as two textured, lit quads (its
// front and its back, each lifted a little along its own side so the two
// never fight), seen through a perspective camera.
import { type Atlas, tileBox } from "./guide_atlas";
import type { Guide, GuideCamera, GuideFrame } from "./guide_types";

const VERTEX = `
attribute vec3 aPos; attribute vec3 aNrm; attribute vec2 aUv;
uniform mat4 uMvp; varying vec2 vUv; varying float vLight;
void main() {
  vec3 l1 = normalize(vec3(-0.35, -0.55, 0.9));
  vLight = min(0.62 + 0.38 * max(dot(aNrm, l1), 0.0) + 0.12 * max(dot(aNrm, vec3(0.6, 0.3, 0.2)), 0.0), 1.08);
  vUv = aUv;
  gl_Position = uMvp * vec4(aPos, 1.0);
}`;

const FRAGMENT = `
precision mediump float;
uniform sampler2D uTex; varying vec2 vUv; varying float vLight;
void main() { gl_FragColor = vec4(texture2D(uTex, vUv).rgb * vLight, 1.0); }`;

const FLOATS = 8; // position, normal, texture coordinates

type Vec = [number, number, number];
const sub = (a: Vec, b: Vec): Vec => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const cross = (a: Vec, b: Vec): Vec => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const unit = (a: Vec): Vec => {
  const n = Math.hypot(a[0], a[1], a[2]) || 1;
  return [a[0] / n, a[1] / n, a[2] / n];
};

// Column-major, as WebGL takes them.
function perspective(fovDeg: number, aspect: number, near: number, far: number): Float32Array {
  const f = 1 / Math.tan((fovDeg * Math.PI) / 360);
  return new Float32Array([f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1, 0, 0, (2 * far * near) / (near - far), 0]);
}

function lookAt(eye: Vec, at: Vec, up: Vec): Float32Array {
  const z = unit(sub(eye, at));
  const x = unit(cross(up, z));
  const y = cross(z, x);
  const d = (v: Vec) => v[0] * eye[0] + v[1] * eye[1] + v[2] * eye[2];
  return new Float32Array([x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, -d(x), -d(y), -d(z), 1]);
}

function multiply(a: Float32Array, b: Float32Array): Float32Array {
  const out = new Float32Array(16);
  for (let c = 0; c < 4; c++)
    for (let r = 0; r < 4; r++) {
      let s = 0;
      for (let k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
  return out;
}

/** The camera of a frame: 28° of view, at a distance that fits the paper whatever the picture's shape. */
export function cameraMatrix(cam: GuideCamera, aspect: number): Float32Array {
  const e = (cam.elevation * Math.PI) / 180;
  const a = (cam.azimuth * Math.PI) / 180;
  const dir: Vec = [Math.sin(a) * Math.cos(e), -Math.cos(a) * Math.cos(e), Math.sin(e)];
  const dist = (cam.radius / Math.sin((14 * Math.PI) / 180) / Math.min(1, aspect)) * 1.12;
  const c = cam.centre;
  const eye: Vec = [c[0] + dir[0] * dist, c[1] + dir[1] * dist, c[2] + dir[2] * dist];
  const near = Math.max(0.01, dist - 1.6 * cam.radius);
  return multiply(perspective(28, aspect, near, dist + 1.6 * cam.radius), lookAt(eye, c, [0, 0, 1]));
}

export class GuideRenderer {
  private readonly gl: WebGLRenderingContext;
  private readonly buffer: WebGLBuffer;
  private readonly texture: WebGLTexture;
  private readonly mvp: WebGLUniformLocation | null;
  private data = new Float32Array(0);
  /** GL errors met while drawing, for whoever watches the guide. */
  errors = 0;

  constructor(readonly canvas: HTMLCanvasElement) {
    const gl = canvas.getContext("webgl", { antialias: false });
    if (!gl) throw new Error("no WebGL");
    this.gl = gl;
    const shader = (type: number, src: string) => {
      const s = gl.createShader(type) as WebGLShader;
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s) ?? "shader");
      return s;
    };
    const p = gl.createProgram() as WebGLProgram;
    gl.attachShader(p, shader(gl.VERTEX_SHADER, VERTEX));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, FRAGMENT));
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(p) ?? "program");
    this.buffer = gl.createBuffer() as WebGLBuffer;
    this.texture = gl.createTexture() as WebGLTexture;
    // One program, one buffer and one texture for the guide's whole life:
    // bound once, so that a frame only refills the buffer and draws.
    gl.useProgram(p);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    const attr = (name: string, size: number, offset: number) => {
      const at = gl.getAttribLocation(p, name);
      gl.enableVertexAttribArray(at);
      gl.vertexAttribPointer(at, size, gl.FLOAT, false, FLOATS * 4, offset * 4);
    };
    attr("aPos", 3, 0);
    attr("aNrm", 3, 3);
    attr("aUv", 2, 6);
    this.mvp = gl.getUniformLocation(p, "uMvp");
    gl.uniform1i(gl.getUniformLocation(p, "uTex"), 0);
    gl.enable(gl.DEPTH_TEST);
    gl.enable(gl.CULL_FACE);
    gl.clearColor(0.984, 0.953, 0.894, 1);
  }

  /** Takes a newly painted atlas as the panels' faces. */
  useAtlas(atlas: Atlas): void {
    const gl = this.gl;
    gl.bindTexture(gl.TEXTURE_2D, this.texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, atlas.canvas);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  }

  draw(guide: Guide, atlas: Atlas, frame: GuideFrame, camera: GuideCamera): void {
    const gl = this.gl;
    const n = frame.panels.length * 12 * FLOATS;
    if (this.data.length !== n) this.data = new Float32Array(n);
    let o = 0;
    const lift = 0.45 * guide.tk;
    frame.panels.forEach((flat, i) => {
      const c: Vec[] = [0, 1, 2, 3].map((k) => [flat[3 * k], flat[3 * k + 1], flat[3 * k + 2]] as Vec);
      const nrm = unit(cross(sub(c[1], c[0]), sub(c[3], c[0])));
      const p = guide.panels[i];
      for (const back of [false, true]) {
        const [u0, v0, u1, v1] = tileBox(atlas, 2 * i + (back ? 1 : 0));
        const span = (f: number) => u0 + (u1 - u0) * (back ? 1 - f : f);
        const uv: [number, number][] = [
          [span(p.f0), v1],
          [span(p.f1), v1],
          [span(p.f1), v0],
          [span(p.f0), v0],
        ];
        const s = back ? -1 : 1;
        const order = back ? [0, 2, 1, 0, 3, 2] : [0, 1, 2, 0, 2, 3];
        for (const k of order) {
          const q = c[k];
          this.data.set([q[0] + s * lift * nrm[0], q[1] + s * lift * nrm[1], q[2] + s * lift * nrm[2], s * nrm[0], s * nrm[1], s * nrm[2], uv[k][0], uv[k][1]], o);
          o += FLOATS;
        }
      }
    });
    gl.viewport(0, 0, this.canvas.width, this.canvas.height);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.bufferData(gl.ARRAY_BUFFER, this.data, gl.DYNAMIC_DRAW);
    gl.uniformMatrix4fv(this.mvp, false, cameraMatrix(camera, this.canvas.width / this.canvas.height));
    gl.drawArrays(gl.TRIANGLES, 0, o / FLOATS);
    if (gl.getError() !== gl.NO_ERROR) this.errors++;
  }

  /** Gives the GPU context back at once, rather than when the page lets the canvas go. */
  release(): void {
    this.gl.getExtension("WEBGL_lose_context")?.loseContext();
  }
}
