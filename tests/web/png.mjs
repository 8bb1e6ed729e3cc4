// Reads the 8-bit, non-interlaced RGB and RGBA PNGs that the browser's screenshots are, and
// measures rectangles of them. Rectangles are fractions of the picture: [x0, y0, x1, y1], from
// the top-left.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 3 + k] = line[x * channels + k];
    previous = line;
  }
  return {width, height, pixels};
}

function* rectPixels(image, [fx0, fy0, fx1, fy1]) {
  const x0 = Math.round(fx0 * image.width), x1 = Math.round(fx1 * image.width);
  const y0 = Math.round(fy0 * image.height), y1 = Math.round(fy1 * image.height);
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 3;
      yield [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
    }
}

// The share of the rectangle's pixels for which `test([r, g, b])` holds.
export function share(image, rect, test) {
  let hits = 0, all = 0;
  for (const p of rectPixels(image, rect)) {
    ++all;
    if (test(p)) ++hits;
  }
  return all ? hits / all : 0;
}

// True when every channel of `p` is within `tolerance` of `colour`.
export const near = (colour, tolerance) => (p) =>
  p.every((v, k) => Math.abs(v - colour[k]) <= tolerance);
