// What the checks with rtttl-parse share: loading it, and counting failures
// and the parser's complaints.
'use strict';

const path = require('node:path');

// rtttl-parse from `modules`; exits with 77 (skipped) when it is absent.
function loadRtttlParse(modules) {
  try {
    return require(path.join(modules, 'rtttl-parse'));
  } catch (e) {
    console.log(`rtttl-parse absent de ${modules} : ./test.sh l'installe (npm ci)`);
    process.exit(77);
  }
}

// Failures found so far, and the parser's warnings: any counts as a
// complaint.
const report = {
  failures: 0,
  complaints: [],
  fail(message) {
    console.error('ECHEC: ' + message);
    this.failures++;
  },
};
console.warn = (...args) => report.complaints.push(args.join(' '));

module.exports = { loadRtttlParse, report };
