// The site's scripts made small at build time: node minify_module.js INPUT OUTPUT parses an ES
// module with Debian's acorn and prints it again with emscripten's terser, without the spaces,
// the comments and the long names of what is local to a function. Names at a module's top level
// and every property are kept, so what the modules share stays as it is.
'use strict';
const fs = require('fs');
const acorn = require('acorn');
const terser = require(process.env.VELTOR_TERSER);

const [input, output] = process.argv.slice(2);
const source = fs.readFileSync(input, 'utf8');
const ast = acorn.parse(source, { ecmaVersion: 'latest', sourceType: 'module' });

// This terser knows no import.meta: it stands in as a name no script uses, put back in the text.
const metaName = 'veltor_import_meta';
if (source.includes(metaName)) throw new Error(`${input} uses ${metaName}`);
(function replaceMeta(node) {
  if (node === null || typeof node !== 'object') return;
  for (const key of Object.keys(node)) {
    const child = node[key];
    if (child !== null && typeof child === 'object' && child.type === 'MetaProperty') {
      node[key] = { type: 'Identifier', name: metaName, start: child.start, end: child.end };
    } else {
      replaceMeta(child);
    }
  }
})(ast);

const program = terser.AST_Node.from_mozilla_ast(ast);
program.figure_out_scope({});
// The short names in the order of the letters' frequency in the module.
program.compute_char_frequency({});
program.mangle_names({});
const text = program.print_to_string({ beautify: false }).split(metaName).join('import.meta');
acorn.parse(text, { ecmaVersion: 'latest', sourceType: 'module' });
fs.writeFileSync(output, text + '\n');
