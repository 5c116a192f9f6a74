// Writes the page's wrappers of the WebAssembly exports (calls.js) from the exported functions
// themselves, so a function added to or changed in web/bridge/WebBridge.cpp needs no second line here.
// Usage: node make_calls.mjs WebBridge.cpp calls.js
import { readFileSync, writeFileSync } from 'node:fs';

const [source, target] = process.argv.slice(2);
const results = { 'void': null, 'int': 'number', 'double': 'number', 'const uint8_t*': 'number', 'const char*': 'string' };
const parameters = { 'int': 'number', 'double': 'number', 'uint32_t': 'number', 'const char*': 'string', 'const uint8_t*': 'array' };

function fail(line, message) {
  console.error(`${source}:${line}: ${message}`);
  process.exit(1);
}

const camel = name => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());
const text = readFileSync(source, 'utf8');
const wrappers = [];
for (const match of text.matchAll(/EMSCRIPTEN_KEEPALIVE\s+([\w\s*]+?)\s*\bvarnel_(\w+)\(([^)]*)\)/g)) {
  const line = text.slice(0, match.index).split('\n').length;
  const [, result, name, list] = match;
  if (!(result in results)) fail(line, `varnel_${name} returns '${result}', which the page cannot take`);
  const types = list.trim() === '' ? [] : list.split(',').map(parameter => {
    const type = parameter.trim().replace(/\s*\w+$/, '');
    if (!(type in parameters)) fail(line, `varnel_${name} takes '${type}', which the page cannot pass`);
    return parameters[type];
  });
  wrappers.push(`    ${camel(name)}: module.cwrap(${JSON.stringify(`varnel_${name}`)}, ${JSON.stringify(results[result])}, ` +
                `${JSON.stringify(types)}),`);
}
if (wrappers.length === 0) fail(1, 'no exported varnel_ function found');

writeFileSync(target, `'use strict';
// Made by web/tools/make_calls.mjs from the exports of web/bridge/WebBridge.cpp: one wrapper each.
function varnelCalls(module) {
  return {
${wrappers.join('\n')}
  };
}
`);
