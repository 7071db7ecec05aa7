// The script runner built for node must give the native runner's dumps, byte
// for byte, on every scenario script, and both must run it through (exit 0): the
// browser game is the same game, and a script failing alike in both is a failure.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const top = path.resolve(__dirname, '../..');
const native = process.env.TETHER_NATIVE || path.join(top, 'build/tether');
const web = process.env.TETHER_WEB || path.join(top, 'build-web');
const nodeRunner = path.join(web, 'game/tether_node.js');
const scripts = fs.readdirSync(path.join(top, 'tests/scenarios')).filter((f) => f.endsWith('.script')).sort();
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-scenarios-'));

function run(command, args, store) {
  // A fresh store each run; the assets are found from the folder above them.
  const opts = { cwd: top, maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'pipe'] };
  try {
    return { code: 0, out: execFileSync(command, [...args, '--store', store], opts) };
  } catch (e) {
    return { code: e.status, out: e.stdout, err: String(e.stderr) };
  }
}

test('there are scenario scripts to compare', () => assert.ok(scripts.length > 0));

for (const script of scripts) {
  test(`node runner matches the native runner on ${script}`, () => {
    const file = path.join('tests/scenarios', script);
    const a = run(native, ['--headless', '--script', file], path.join(tmp, script + '.native.db'));
    const b = run('node', [nodeRunner, '--headless', '--script', file], path.join(tmp, script + '.node.db'));
    assert.strictEqual(a.code, 0, `the native runner failed (exit ${a.code})\n${a.err || ''}`);
    assert.strictEqual(b.code, 0, `the node runner failed (exit ${b.code})\n${b.err || ''}`);
    assert.ok(a.out.length > 0, 'the native runner printed no dump');
    if (!a.out.equals(b.out)) {
      const x = a.out.toString(), y = b.out.toString();
      let i = 0;
      while (i < x.length && x[i] === y[i]) i++;
      assert.fail(`dumps differ at byte ${i}:\nnative: ${x.slice(Math.max(0, i - 80), i + 80)}\nnode:   ${y.slice(Math.max(0, i - 80), i + 80)}`);
    }
  });
}

test.after(() => fs.rmSync(tmp, { recursive: true, force: true }));
