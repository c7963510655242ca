'use strict';
// Differential test of zarn's legal move lists and SAN against chess.js, on the positions of
// reproducible random games. Usage: node differential.js LIST_MOVES16 LIST_MOVES17
// Exits 77 (skipped) when chess.js is not installed, unless CI is set, where that fails.

const { spawnSync } = require('node:child_process');

let Chess;
try {
  ({ Chess } = require('chess.js'));
} catch (err) {
  const message = 'chess.js is not installed beside this script (npm install, see package.json)';
  if (process.env.CI) {
    console.error(message);
    process.exit(1);
  }
  console.log(message + ': skipped');
  process.exit(77);
}

const GAMES = 300;
const MAX_PLIES = 50;
const MIN_POSITIONS = 3000;
const SEED = 20250101;

// mulberry32: a small seeded generator, so every run plays the same games.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The destination of a SAN move, with a lower-case promotion letter: "e8q", "g1".
function destination(san, white) {
  if (san.startsWith('O-O-O')) return white ? 'c1' : 'c8';
  if (san.startsWith('O-O')) return white ? 'g1' : 'g8';
  const m = /([a-h][1-8])(?:=([QRBN]))?[+#]?$/.exec(san);
  if (!m) throw new Error(`unexpected SAN ${san}`);
  return m[1] + (m[2] ? m[2].toLowerCase() : '');
}

// The legal moves in SAN, and in coordinate form from chess.js's per-square lists (verbose
// move objects cost a full move generation each).
function legalMoves(chess) {
  const san = chess.moves();
  const white = chess.turn() === 'w';
  const coordinate = [];
  for (const row of chess.board()) {
    for (const man of row) {
      if (!man || man.color !== chess.turn()) continue;
      for (const s of chess.moves({ square: man.square })) {
        coordinate.push(man.square + destination(s, white));
      }
    }
  }
  return { san, coordinate };
}

// Promotions, en passant and castling are rare in random play; captures and pawn moves lead
// sooner to the endgames where promotions and mates happen: favour them all.
function chooseMove(chess, san, random) {
  const enPassant = (s) => /^[a-h]x/.test(s) && !chess.get(destination(s).slice(0, 2));
  const special = san.filter((s) => s.includes('=') || s.startsWith('O-O') || enPassant(s));
  const captures = san.filter((s) => s.includes('x'));
  const pawnMoves = san.filter((s) => /^[a-h]/.test(s));
  let pool = san;
  if (special.length > 0 && random() < 0.5) pool = special;
  else if (captures.length > 0 && random() < 0.4) pool = captures;
  else if (pawnMoves.length > 0 && random() < 0.4) pool = pawnMoves;
  return pool[Math.floor(random() * pool.length)];
}

// Collects distinct positions with their legal moves. The FEN keeps the en-passant square
// whenever a pawn stands beside the one that double-stepped, even when taking it is illegal
// (a pin), so zarn's legality test of en passant is exercised too.
function collectPositions() {
  const random = mulberry32(SEED);
  const positions = new Map();
  for (let game = 0; game < GAMES; game++) {
    const chess = new Chess();
    for (let ply = 0; ply < MAX_PLIES; ply++) {
      const moves = legalMoves(chess);
      const fen = chess.fen({ forceEnpassantSquare: true });
      if (!positions.has(fen)) positions.set(fen, moves);
      if (moves.san.length === 0) break;
      chess.move(chooseMove(chess, moves.san, random));
    }
  }
  return positions;
}

// Runs a list_moves tool; returns one block of output lines per position.
function runTool(tool, fens) {
  const result = spawnSync(tool, [], {
    input: fens.join('\n') + '\n',
    encoding: 'utf8',
    maxBuffer: 1 << 30,
  });
  if (result.error) throw result.error;
  if (result.status !== 0) throw new Error(`${tool} exited with ${result.status}`);
  const blocks = [];
  let block = [];
  for (const line of result.stdout.split('\n')) {
    if (line === 'end') {
      blocks.push(block);
      block = [];
    } else if (line !== '') {
      block.push(line);
    }
  }
  if (blocks.length !== fens.length) {
    throw new Error(`${tool} answered ${blocks.length} positions of ${fens.length}`);
  }
  return blocks;
}

// The `ls` listing: "moves are:", one move a line, "N move(s)".
function parseListing(block) {
  const moves = [];
  let count = null;
  let i = 0;
  if (block[i] !== 'moves are:') return { error: 'no "moves are:" line' };
  for (i = 1; i < block.length; i++) {
    const m = /^(\d+) moves?$/.exec(block[i]);
    if (m) {
      count = Number(m[1]);
      break;
    }
    moves.push(block[i]);
  }
  if (count === null) return { error: 'no count line' };
  const plural = count === 1 ? 'move' : 'moves';
  if (block[i] !== `${count} ${plural}`) return { error: `count line "${block[i]}"` };
  if (count !== moves.length) return { error: `count ${count} for ${moves.length} moves` };
  return { moves, rest: block.slice(i + 1) };
}

function compareSets(label, got, expected) {
  const g = new Set(got);
  const e = new Set(expected);
  const problems = [];
  if (g.size !== got.length) problems.push(`${label}: duplicates in ${got.join(' ')}`);
  const missing = [...e].filter((x) => !g.has(x));
  const extra = [...g].filter((x) => !e.has(x));
  if (missing.length) problems.push(`${label}: missing ${missing.join(' ')}`);
  if (extra.length) problems.push(`${label}: extra ${extra.join(' ')}`);
  return problems;
}

function main() {
  const [zarn16, zarn17] = process.argv.slice(2);
  if (!zarn16 || !zarn17) {
    console.error('usage: node differential.js LIST_MOVES16 LIST_MOVES17');
    process.exit(2);
  }
  const positions = collectPositions();
  const fens = [...positions.keys()];
  const out16 = runTool(zarn16, fens);
  const out17 = runTool(zarn17, fens);

  let mismatches = 0;
  const shown = [];
  const counted = { promotion: 0, enPassant: 0, castling: 0, mate: 0 };
  fens.forEach((fen, index) => {
    const reference = positions.get(fen);
    const problems = [];
    const list16 = parseListing(out16[index]);
    const list17 = parseListing(out17[index]);
    if (list16.error) problems.push('zarn16 ' + list16.error);
    if (list17.error) problems.push('zarn17 ' + list17.error);
    if (!list16.error) problems.push(...compareSets('zarn16 SAN', list16.moves, reference.san));
    if (!list17.error) {
      const coordinate = list17.moves.map((m) =>
        m.replace(/=([QRBN])$/, (_, piece) => piece.toLowerCase()),
      );
      problems.push(...compareSets('zarn17 coordinate', coordinate, reference.coordinate));
      const sanLine = list17.rest.find((line) => line.startsWith('san:'));
      if (sanLine === undefined) {
        problems.push('zarn17: no san line');
      } else {
        const san = sanLine.slice(4).split(' ').filter((s) => s !== '');
        problems.push(...compareSets('zarn17 SAN', san, reference.san));
      }
    }
    if (problems.length) {
      mismatches++;
      if (shown.length < 10) shown.push(`${fen}\n  ${problems.join('\n  ')}`);
    }
    if (reference.san.some((s) => s.includes('='))) counted.promotion++;
    if (reference.san.some((s) => s.startsWith('O-O'))) counted.castling++;
    if (reference.san.some((s) => s.endsWith('#'))) counted.mate++;
    if (fen.split(' ')[3] !== '-') counted.enPassant++;
  });

  for (const s of shown) console.log(s);
  console.log(
    `differential: ${fens.length} positions from ${GAMES} games ` +
      `(with promotions ${counted.promotion}, castling ${counted.castling}, ` +
      `en-passant square ${counted.enPassant}, mate in one ${counted.mate}), ` +
      `${mismatches} mismatches`,
  );
  if (fens.length < MIN_POSITIONS) {
    console.log(`too few positions: ${fens.length} < ${MIN_POSITIONS}`);
    process.exit(1);
  }
  process.exit(mismatches === 0 ? 0 : 1);
}

main();
