// Serves a folder on localhost as a web host would serve the game: the right
// types (.wasm as application/wasm, for streaming compilation), gzip for
// whoever asks for it, and no caching headers of its own (the service worker
// keeps the game). `make serve-web` runs it on build/web/; the browser tests
// start it on a port of their own.
//
//   node web/serve.mjs [FOLDER] [PORT]
import { promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.script': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
// Pictures are compressed already.
const compressible = (type) => !type.startsWith('image/');

// Each file compressed once, as a host's precompressed copies are: a cold
// start measured here is not a measure of this server's gzip.
const gzipped = new Map();
async function gzipOf(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.body;
  const body = zlib.gzipSync(await fs.readFile(file), { level: 9 });
  gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

// Resolves to the server, listening on 127.0.0.1 (port 0: any free one);
// `extra` maps more paths to texts served beside the folder's files.
export function serve(folder, port = 0, extra = {}) {
  const root = path.resolve(folder);
  const server = http.createServer(async (request, response) => {
    const fail = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405, 'only GET and HEAD');
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return fail(400, 'bad address');
    }
    if (Object.hasOwn(extra, name)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'text/plain; charset=utf-8' });
      return response.end(request.method === 'HEAD' ? undefined : extra[name]);
    }
    let file = path.join(root, name);
    if (file !== root && !file.startsWith(root + path.sep)) return fail(403, 'outside the served folder');
    let stat = await fs.stat(file).catch(() => null);
    if (stat && stat.isDirectory()) {
      file = path.join(file, 'index.html');
      stat = await fs.stat(file).catch(() => null);
    }
    if (!stat || !stat.isFile()) return fail(404, 'not found: ' + name);
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    const gzip = compressible(type) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    let body;
    try {
      body = gzip ? await gzipOf(file, stat) : await fs.readFile(file);
    } catch (error) {
      return fail(500, 'cannot read ' + name + ': ' + error.message);
    }
    if (gzip) {
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const index = path.join(folder, 'index.html');
  fs.access(index).then(
    () => serve(folder, port).then((server) => {
      console.log(`Brick Breaker: http://localhost:${server.address().port}/ (serving ${folder}; Ctrl+C stops)`);
    }),
    () => {
      console.error(`serve: no ${index}: build the web version first (make web)`);
      process.exit(1);
    });
}
