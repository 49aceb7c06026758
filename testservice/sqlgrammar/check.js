'use strict';
// The test service's grammar of one dialect: every statement a client sends is
// parsed by the database's own grammar (PL/SQL for Oracle, T-SQL for SQL
// Server) and walked for what the grammar leaves open (functions the database
// does not have, a derived table without its alias, an over-long list).
//
//   node check.js oracle|sqlserver MODULES SOCKET [warm]
//
// MODULES is the node_modules folder the test script installed the parsers
// into. One parser serves every test service of the machine on the Unix
// socket SOCKET (in a folder only its user can enter): loading the grammar
// and building its prediction tables costs tens of seconds on a small
// machine, once per parser, not once per service. One request a line,
// {"sql": "..."}; one answer a line, {"ok": true, "facts": {...}} or
// {"error": "..."}, the error worded as the database words its refusal. The
// parser ends once no service has been connected for a while. Started ahead
// of the statements (warm), it reads a few of the kinds clients send first.

const fs = require('fs');
const net = require('net');
const path = require('path');

const dialect = process.argv[2];
const modules = process.argv[3];
const socketPath = process.argv[4];
if ((dialect !== 'oracle' && dialect !== 'sqlserver') || !modules || !socketPath) {
  process.stderr.write('usage: node check.js oracle|sqlserver MODULES SOCKET\n');
  process.exit(2);
}
const need = (name) => require(path.join(modules, name));
const antlr = need('antlr4ts');
const atn = need('antlr4ts/atn');
const { CaseChangingStream } = need('antlr4ts-sql/dist/src/models/CaseChangingStream');
const oracle = dialect === 'oracle';
const grammar = 'antlr4ts-sql/dist/src/grammar-output/' + (oracle ? 'plsql/PlSql' : 'tsql/TSql');
const Lexer = need(grammar + 'Lexer')[oracle ? 'PlSqlLexer' : 'TSqlLexer'];
const Parser = need(grammar + 'Parser')[oracle ? 'PlSqlParser' : 'TSqlParser'];

const words = (text) => new Set(text.trim().split(/\s+/));

// Oracle's SQL functions (SQL Language Reference, "Functions": single-row,
// aggregate and analytic) that a statement may call by a plain name. The
// grammar reads some of them (NVL, SUBSTR, TO_CHAR ...) by rules of their
// own; the rest reach the walk as a name followed by arguments.
const ORACLE_FUNCTIONS = words(`
  ABS ACOS ASIN ATAN ATAN2 BITAND CEIL COS COSH EXP FLOOR LN LOG MOD NANVL POWER REMAINDER ROUND SIGN SIN SINH
  SQRT TAN TANH TRUNC WIDTH_BUCKET
  CHR CONCAT INITCAP LOWER LPAD LTRIM NCHR NLS_INITCAP NLS_LOWER NLS_UPPER NLSSORT REGEXP_REPLACE REGEXP_SUBSTR
  REPLACE RPAD RTRIM SOUNDEX SUBSTR SUBSTRB TRANSLATE TRIM UPPER ASCII INSTR INSTRB LENGTH LENGTHB REGEXP_COUNT
  REGEXP_INSTR REGEXP_LIKE
  ADD_MONTHS EXTRACT FROM_TZ LAST_DAY MONTHS_BETWEEN NEW_TIME NEXT_DAY NUMTODSINTERVAL NUMTOYMINTERVAL
  SYS_EXTRACT_UTC TO_CHAR TO_DSINTERVAL TO_TIMESTAMP TO_TIMESTAMP_TZ TO_YMINTERVAL TZ_OFFSET
  ASCIISTR BIN_TO_NUM CAST CHARTOROWID COMPOSE CONVERT DECOMPOSE HEXTORAW RAWTOHEX ROWIDTOCHAR TO_BINARY_DOUBLE
  TO_BINARY_FLOAT TO_CLOB TO_DATE TO_MULTI_BYTE TO_NCHAR TO_NCLOB TO_NUMBER TO_SINGLE_BYTE UNISTR
  GREATEST LEAST COALESCE LNNVL NULLIF NVL NVL2 DECODE DUMP ORA_HASH SYS_CONTEXT SYS_GUID USERENV VSIZE
  AVG COLLECT CORR COUNT COVAR_POP COVAR_SAMP CUME_DIST DENSE_RANK GROUP_ID GROUPING GROUPING_ID LISTAGG MAX
  MEDIAN MIN PERCENT_RANK PERCENTILE_CONT PERCENTILE_DISC RANK STDDEV STDDEV_POP STDDEV_SAMP SUM VAR_POP VAR_SAMP
  VARIANCE FIRST_VALUE LAG LAST_VALUE LEAD NTH_VALUE NTILE RATIO_TO_REPORT ROW_NUMBER
`);

// SQL Server 2016's built-in functions (Transact-SQL reference, "Functions").
// Those that came later (CONCAT_WS, STRING_AGG, TRANSLATE, TRIM: 2017) are not
// there: the client must run on 2016.
const SQLSERVER_FUNCTIONS = words(`
  ASCII CHAR CHARINDEX CONCAT DIFFERENCE FORMAT LEFT LEN LOWER LTRIM NCHAR PATINDEX QUOTENAME REPLACE REPLICATE
  REVERSE RIGHT RTRIM SOUNDEX SPACE STR STRING_ESCAPE STUFF SUBSTRING UNICODE UPPER
  ABS ACOS ASIN ATAN ATN2 CEILING COS COT DEGREES EXP FLOOR LOG LOG10 PI POWER RADIANS RAND ROUND SIGN SIN SQRT
  SQUARE TAN
  CURRENT_TIMESTAMP DATEADD DATEDIFF DATEDIFF_BIG DATEFROMPARTS DATENAME DATEPART DATETIME2FROMPARTS
  DATETIMEFROMPARTS DATETIMEOFFSETFROMPARTS DAY EOMONTH GETDATE GETUTCDATE ISDATE MONTH SMALLDATETIMEFROMPARTS
  SWITCHOFFSET SYSDATETIME SYSDATETIMEOFFSET SYSUTCDATETIME TIMEFROMPARTS TODATETIMEOFFSET YEAR
  CAST CONVERT PARSE TRY_CAST TRY_CONVERT TRY_PARSE CHOOSE IIF ISNULL COALESCE NULLIF ISNUMERIC
  OBJECT_ID OBJECT_NAME COLUMNPROPERTY COL_LENGTH COL_NAME DB_ID DB_NAME OBJECTPROPERTY SCHEMA_NAME TYPE_NAME
  DATALENGTH NEWID SCOPE_IDENTITY IDENT_CURRENT HOST_NAME SUSER_SNAME USER_NAME CHECKSUM BINARY_CHECKSUM
  AVG CHECKSUM_AGG COUNT COUNT_BIG GROUPING GROUPING_ID MAX MIN STDEV STDEVP SUM VAR VARP
  ROW_NUMBER RANK DENSE_RANK NTILE LAG LEAD FIRST_VALUE LAST_VALUE CUME_DIST PERCENT_RANK PERCENTILE_CONT
  PERCENTILE_DISC
`);

class Refusal extends Error {}

let sql = '';
const ruleNames = Parser.prototype.ruleNames;
const rule = (node) => (node.ruleIndex === undefined ? null : ruleNames[node.ruleIndex]);
const textOf = (node) => {
  if (node.symbol) return sql.slice(node.symbol.startIndex, node.symbol.stopIndex + 1);
  if (!node.start || !node.stop || node.stop.stopIndex < node.start.startIndex) return '';
  return sql.slice(node.start.startIndex, node.stop.stopIndex + 1);
};
const children = (node) => {
  const out = [];
  for (let i = 0; i < (node.childCount || 0); i++) out.push(node.getChild(i));
  return out;
};
const ruleChildren = (node, name) => children(node).filter((child) => rule(child) === name);

// The T-SQL parser's rule for one SELECT block (PL/SQL's is query_block), read
// from the parser itself: the rule that holds the SELECT keyword of a plain
// select. No rule of PL/SQL's has that name, hence empty there.
const TSQL_SELECT_BLOCK = oracle ? '' : selectBlockRule();
function selectBlockRule() {
  let found = '';
  walk(parse('SELECT 1').tree, (node) => {
    if (!found && children(node).some((child) => child.symbol && child.symbol.type === Parser.SELECT)) found = rule(node);
  });
  if (!found) throw new Error('the T-SQL parser holds no SELECT block rule');
  return found;
}

function syntaxRefusal(near, expected) {
  const shown = near === '' ? 'the end' : near;
  if (oracle) {
    if (expected.has('FROM') && !expected.has('<EOF>')) return 'ORA-00923: FROM keyword not found where expected (near ' + shown + ')';
    if (expected.has('<EOF>')) return 'ORA-00933: SQL command not properly ended (near ' + shown + ')';
    return 'ORA-00936: missing expression (near ' + shown + ')';
  }
  return "Incorrect syntax near '" + shown + "'.";
}

// The refusal of a text literal that runs to the end of the statement, when
// `rest` begins one; else null.
function unclosed(rest) {
  if (!/^N?'/i.test(rest) || /^N?'(?:[^']|'')*'/i.test(rest)) return null;
  return oracle ? 'ORA-01756: quoted string not properly terminated'
    : 'Unclosed quotation mark after the character string ' + rest.slice(rest.indexOf("'")) + '.';
}

function parse(text, mode) {
  const lexer = new Lexer(new CaseChangingStream(new antlr.ANTLRInputStream(text), true));
  const tokens = new antlr.CommonTokenStream(lexer);
  const parser = new Parser(tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  let first = null;
  const listener = {
    syntaxError(recognizer, offending, line, column, msg, e) {
      if (first) return;
      if (offending && offending.startIndex !== undefined && offending.type !== antlr.Token.EOF &&
          unclosed(text.slice(offending.startIndex))) {
        first = unclosed(text.slice(offending.startIndex));
      } else if (offending && offending.startIndex !== undefined && offending.type !== antlr.Token.EOF) {
        first = syntaxRefusal(text.slice(offending.startIndex, offending.stopIndex + 1), expectedOf(recognizer, e));
      } else if (offending && offending.type === antlr.Token.EOF) {
        first = syntaxRefusal('', expectedOf(recognizer, e));
      } else {
        // The lexer: a character no token of the dialect begins with.
        const rest = text.slice(recognizer._tokenStartCharIndex);
        if (unclosed(rest)) {
          first = unclosed(rest);
        } else {
          first = oracle ? 'ORA-00911: invalid character (' + rest.slice(0, 1) + ')' : "Incorrect syntax near '" + rest.slice(0, 1) + "'.";
        }
      }
    },
  };
  lexer.addErrorListener(listener);
  parser.addErrorListener(listener);
  if (mode === 'SLL') {
    parser.interpreter.setPredictionMode(atn.PredictionMode.SLL);
    parser.errorHandler = new antlr.BailErrorStrategy();
  }
  const tree = oracle ? parser.sql_script() : parser.tsql_file();
  return { tree, tokens, error: first, parser };
}

function expectedOf(recognizer, e) {
  const names = new Set();
  try {
    const set = e && e.expectedTokens ? e.expectedTokens : recognizer.getExpectedTokens ? recognizer.getExpectedTokens() : null;
    if (set) for (const type of set.toArray()) names.add(type === antlr.Token.EOF ? '<EOF>' : (recognizer.vocabulary.getSymbolicName(type) || ''));
  } catch (ignored) {
    // Only the wording of the refusal depends on it.
  }
  return names;
}

// ------------------------------------------------------------ the walk

function walk(node, visit) {
  const stack = [node];
  while (stack.length) {
    const current = stack.pop();
    visit(current);
    for (let i = (current.childCount || 0) - 1; i >= 0; i--) {
      const child = current.getChild(i);
      if (!child.symbol) stack.push(child);
    }
  }
}

function terminals(node) {
  const out = [];
  const stack = [node];
  while (stack.length) {
    const current = stack.pop();
    if (current.symbol) out.push(current);
    for (let i = (current.childCount || 0) - 1; i >= 0; i--) stack.push(current.getChild(i));
  }
  return out;
}

function tokensOf(stream) {
  return stream.getTokens().filter((token) => token.channel === 0 && token.type !== antlr.Token.EOF);
}

// Whether a node of rule `name` is among `node`'s children or theirs.
const near = (node, name) => children(node).some((child) => rule(child) === name ||
  children(child).some((grand) => rule(grand) === name));

// A sub-select may be ordered only where its order is kept: Oracle takes
// ORDER BY in the outermost select and in a select of a FROM clause (or one
// that limits its rows), not in a sub-select of a condition or an expression.
function oracleOrderRefused(block) {
  if (!ruleChildren(block, 'order_by_clause').length) return false;
  let holder = block.parent;
  while (holder && rule(holder) !== 'subquery') holder = holder.parent;
  if (holder && (near(holder, 'offset_clause') || near(holder, 'fetch_clause') ||
      near(block, 'offset_clause') || near(block, 'fetch_clause'))) return false;
  for (let up = block.parent; up; up = up.parent) {
    const name = rule(up);
    if (name === 'dml_table_expression_clause' || name === 'query_block') return false;
    if (name === 'expression' || name === 'in_elements' || name === 'condition') return true;
  }
  return false;
}

// Oracle's conditions are comparisons, tests and their AND, OR and NOT: a
// value where one is expected (a column, a number, a CASE) is none, though
// the grammar reads an expression there.
const CONDITION_FUNCTIONS = new Set(['REGEXP_LIKE', 'LNNVL']);

function isCondition(node) {
  const inner = children(node).filter((child) => !child.symbol);
  const only = inner.length === 1 && children(node).length === 1 ? inner[0] : null;
  switch (rule(node)) {
    case 'condition':
    case 'expression':
      return inner.length === 1 ? isCondition(inner[0]) : true;
    case 'logical_expression': {
      const operands = ruleChildren(node, 'logical_expression');
      if (operands.length) return operands.every(isCondition);
      const unary = ruleChildren(node, 'unary_logical_expression');
      return unary.length ? isCondition(unary[0]) : true;
    }
    case 'unary_logical_expression': {
      if (ruleChildren(node, 'logical_operation').length) return true;
      const operand = ruleChildren(node, 'unary_logical_expression')[0] || ruleChildren(node, 'multiset_expression')[0];
      return operand ? isCondition(operand) : true;
    }
    case 'multiset_expression':
    case 'compound_expression':
      return only ? isCondition(only) : true;
    case 'relational_expression':
      if (ruleChildren(node, 'relational_operator').length) return true;
      return only ? isCondition(only) : true;
    case 'concatenation':
    case 'model_expression':
      return only ? isCondition(only) : false;
    case 'unary_expression': {
      const quantified = ruleChildren(node, 'quantified_expression')[0];
      if (quantified) return /^EXISTS$/i.test(textOf(children(quantified)[0]));
      return only && rule(only) === 'atom' ? isCondition(only) : false;
    }
    case 'atom': {
      const list = ruleChildren(node, 'expressions')[0];
      if (list) {
        const items = ruleChildren(list, 'expression');
        return items.length === 1 && isCondition(items[0]);
      }
      const element = ruleChildren(node, 'general_element')[0];
      if (element) {
        let called = null;
        walk(element, (part) => {
          if (!called && rule(part) === 'general_element_part' && ruleChildren(part, 'function_argument').length) {
            called = ruleChildren(part, 'id_expression').map(textOf).join('.').toUpperCase();
          }
        });
        return called !== null && CONDITION_FUNCTIONS.has(called);
      }
      return false;
    }
    default:
      return true;  // a shape not known here is left to the database's other checks
  }
}

function checkOracle(tree, stream) {
  const units = ruleChildren(tree, 'unit_statement');
  for (const token of tokensOf(stream)) {
    if (token.type === Lexer.SEMICOLON) throw new Refusal('ORA-00911: invalid character (;)');
  }
  if (units.length !== 1 || rule(units[0].getChild(0)) !== 'data_manipulation_language_statements') {
    throw new Refusal(units.length > 1
      ? 'ORA-00933: SQL command not properly ended (near ' + textOf(units[1]).split(/\s+/)[0] + ')'
      : 'ORA-00900: invalid SQL statement');
  }
  // A quoted name is a name of its exact spelling: the schema's are upper
  // case, so another spelling names nothing but an alias the statement gives.
  const aliases = new Set();
  const quoted = [];
  for (const token of tokensOf(stream)) {
    if (token.type !== Lexer.DELIMITED_ID) continue;
    quoted.push(token);
  }
  const calls = new Set();
  walk(tree, (node) => {
    const name = rule(node);
    if (name === 'column_alias' || name === 'table_alias') {
      for (const leaf of terminals(node)) if (leaf.symbol.type === Lexer.DELIMITED_ID) aliases.add(textOf(leaf));
    }
  });
  for (const token of quoted) {
    const text = sql.slice(token.startIndex, token.stopIndex + 1);
    if (!/^"[A-Z][A-Z0-9_$#]*"$/.test(text) && !aliases.has(text)) {
      throw new Refusal('ORA-00904: ' + text + ': invalid identifier');
    }
  }
  walk(tree, (node) => {
    const name = rule(node);
    if (name === 'general_element_part') {
      const args = ruleChildren(node, 'function_argument');
      if (!args.length) return;
      const ids = ruleChildren(node, 'id_expression');
      const called = ids.map(textOf).join('.').toUpperCase();
      // A dotted call names a package's function; this database has none.
      const parent = node.parent && rule(node.parent) === 'general_element' ? node.parent : null;
      const dotted = ids.length > 1 || (parent && ruleChildren(parent, 'general_element_part').length > 1);
      if (dotted || !ORACLE_FUNCTIONS.has(called)) {
        throw new Refusal('ORA-00904: "' + called + '": invalid identifier');
      }
      calls.add(called);
    } else if (name === 'column_alias' && ruleChildren(node, 'quoted_string').length) {
      // An alias is a name ("Name" quoted), never a text literal as SQL Server's may be.
      throw new Refusal('ORA-00923: FROM keyword not found where expected (near ' + textOf(node) + ')');
    } else if (name === 'where_clause' || name === 'condition' || name === 'searched_case_when_part') {
      const tested = name === 'condition' ? node : ruleChildren(node, 'expression')[0];
      if (tested && !isCondition(tested)) {
        throw new Refusal('ORA-00920: invalid relational operator (' + textOf(tested).slice(0, 60) + ' is no condition)');
      }
    } else if (name === 'query_block' && oracleOrderRefused(node)) {
      throw new Refusal('ORA-00907: missing right parenthesis (an ORDER BY in a sub-select of a condition)');
    } else if (name === 'in_elements') {
      const items = children(node).filter((child) => !child.symbol).length;
      if (items > 1000) {
        throw new Refusal('ORA-01795: maximum number of expressions in a list is 1000 (this one holds ' + items + ')');
      }
    }
  });
  return { calls: [...calls] };
}

function checkSqlServer(tree, stream) {
  const statements = [];
  for (const batch of ruleChildren(tree, 'batch')) {
    for (const clauses of ruleChildren(batch, 'sql_clauses')) statements.push(...children(clauses).filter((c) => !c.symbol));
    for (const other of children(batch)) if (!other.symbol && rule(other) !== 'sql_clauses') statements.push(other);
  }
  if (statements.length !== 1) {
    throw new Refusal(statements.length > 1
      ? "Incorrect syntax near '" + textOf(statements[1]).split(/\s+/)[0] + "'."
      : "Incorrect syntax near 'the end'.");
  }
  if (rule(statements[0]) !== 'dml_clause') throw new Refusal("Incorrect syntax near '" + textOf(statements[0]).split(/\s+/)[0] + "'.");
  const significant = tokensOf(stream);
  significant.forEach((token, index) => {
    // SQL Server 2016 has no || (texts are joined with +).
    if (token.type === Lexer.DOUBLE_BAR) throw new Refusal("Incorrect syntax near '|'.");
    // A collation is one of the server's: Windows' (Latin1_General_CI_AS,
    // ..._BIN2) or its own (SQL_Latin1_General_CP1_CI_AS), not SQLite's NOCASE.
    if (token.type === Lexer.COLLATE && index + 1 < significant.length) {
      const name = sql.slice(significant[index + 1].startIndex, significant[index + 1].stopIndex + 1);
      if (!/^DATABASE_DEFAULT$/i.test(name) && !/^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)*_(CI|CS|BIN2?)(_[A-Za-z0-9]+)*$/i.test(name)) {
        throw new Refusal("Invalid collation '" + name + "'.");
      }
    }
  });
  const calls = new Set();
  walk(tree, (node) => {
    const name = rule(node);
    if (name === 'scalar_function_name') {
      const called = textOf(node).toUpperCase();
      if (!SQLSERVER_FUNCTIONS.has(called)) throw new Refusal("'" + textOf(node) + "' is not a recognized built-in function name.");
      calls.add(called);
    } else if (name === 'select_statement' && node.parent && rule(node.parent) !== 'select_statement_standalone' &&
               ruleChildren(node, 'order_by_clause').length) {
      // Sub-selects, derived tables and common table expressions have no
      // order of their own, unless it picks their rows (TOP, OFFSET) or
      // makes their XML; an INSERT's select may be ordered.
      const inserting = rule(node.parent) === 'subquery' && node.parent.parent && rule(node.parent.parent) === 'derived_table' &&
        node.parent.parent.parent && rule(node.parent.parent.parent) === 'insert_statement_value';
      const picked = terminals(ruleChildren(node, 'order_by_clause')[0]).some((leaf) => /^OFFSET$/i.test(textOf(leaf))) ||
        ruleChildren(node, 'for_clause').length ||
        ruleChildren(node, 'query_expression').some((query) => ruleChildren(query, TSQL_SELECT_BLOCK)
          .some((spec) => ruleChildren(spec, 'top_clause').length));
      if (!inserting && !picked) {
        throw new Refusal('The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, ' +
          'and common table expressions, unless TOP, OFFSET or FOR XML is also specified.');
      }
    } else if (name === 'case_expression') {
      let depth = 1;
      for (let up = node.parent; up; up = up.parent) if (rule(up) === 'case_expression') depth += 1;
      if (depth > 10) throw new Refusal('Case expressions may only be nested to level 10.');
    } else if (name === 'table_source_item') {
      if (ruleChildren(node, 'derived_table').length && !ruleChildren(node, 'as_table_alias').length) {
        throw new Refusal("Incorrect syntax near ')': a derived table needs an alias.");
      }
    }
  });
  return { calls: [...calls] };
}

// ------------------------------------------------------------ types

// What the service types against its schema: each comparison and each value
// written into a column whose sides are a column and a literal, with the
// tables each statement block names. A literal is given by where it starts
// (the service finds the same literal in every statement of the shape); a
// column by its name and qualifier.
const BLOCKS = new Set(['query_block', TSQL_SELECT_BLOCK, 'update_statement', 'delete_statement',
  'insert_statement']);
const unquote = (name) => (/^["[]/.test(name) ? name.slice(1, -1) : name);
const NAME = '("[^"]+"|\\[[^\\]]+\\]|[A-Za-z_][\\w$#]*)';
const COLUMN = new RegExp('^(?:' + NAME + '\\.)?' + NAME + '$');

function operand(node) {
  if (!node) return null;
  const text = textOf(node);
  const start = node.symbol ? node.symbol.startIndex : node.start.startIndex;
  if (/^N?'(?:[^']|'')*'$/i.test(text) || /^\d+(?:\.\d+)?$/.test(text)) return { lit: start, text };
  const column = COLUMN.exec(text);
  if (column) return { col: unquote(column[2]), q: column[1] ? unquote(column[1]) : null, at: start, end: endOf(node) };
  return null;
}

const endOf = (node) => (node.symbol ? node.symbol.stopIndex : node.stop.stopIndex) + 1;

function typeFacts(tree) {
  const blocks = [];
  const ids = new Map();
  const idOf = (owner) => {
    if (!ids.has(owner)) {
      ids.set(owner, blocks.length);
      const entry = { tables: [], up: -1 };
      blocks.push(entry);
      entry.up = blockId(owner);
      // A derived table is named by its own block, whose select list gives its columns.
      entry.tables = tablesOf(owner).map(([name, alias, inner]) => (inner ? [name, alias, idOf(inner)] : [name, alias]));
    }
    return ids.get(owner);
  };
  const blockId = (node) => {
    let owner = node;
    do owner = owner.parent; while (owner && !BLOCKS.has(rule(owner)));
    return owner ? idOf(owner) : -1;
  };
  const compares = [];
  const writes = [];
  const pair = (left, right, at) => {
    const l = operand(left);
    const r = operand(right);
    if (l && r && (l.col || r.col)) compares.push({ l, r, b: blockId(at) });
  };
  walk(tree, (node) => {
    const name = rule(node);
    if (oracle && name === 'relational_expression' && ruleChildren(node, 'relational_operator').length) {
      pair(ruleChildren(node, 'relational_expression')[0], ruleChildren(node, 'relational_expression')[1], node);
    } else if (oracle && name === 'compound_expression') {
      const subject = ruleChildren(node, 'concatenation')[0];
      for (const list of ruleChildren(node, 'between_elements').concat(ruleChildren(node, 'in_elements'))) {
        for (const item of ruleChildren(list, 'concatenation').concat(ruleChildren(list, 'expression'))) pair(subject, item, node);
      }
    } else if (!oracle && name === 'predicate') {
      const exprs = ruleChildren(node, 'expression');
      if (ruleChildren(node, 'comparison_operator').length) {
        pair(exprs[0], exprs[1], node);
      } else if (children(node).some((c) => c.symbol && /^between$/i.test(textOf(c)))) {
        pair(exprs[0], exprs[1], node);
        pair(exprs[0], exprs[2], node);
      } else {
        for (const list of ruleChildren(node, 'expression_list')) {
          for (const item of ruleChildren(list, 'expression')) pair(exprs[0], item, node);
        }
      }
    } else if (name === 'column_based_update_set_clause' || name === 'update_elem') {
      const column = ruleChildren(node, oracle ? 'column_name' : 'full_column_name')[0];
      const value = operand(ruleChildren(node, 'expression')[0]);
      if (column && value && value.lit !== undefined) {
        writes.push({ t: targetOf(node), c: unquote(textOf(column).split('.').pop()), v: value, b: blockId(node) });
      }
    } else if (name === (oracle ? 'single_table_insert' : 'insert_statement')) {
      const columns = [];
      walk(node, (inner) => {
        if (rule(inner) === 'column_name' || rule(inner) === 'insert_column_id') columns.push(unquote(textOf(inner).split('.').pop()));
      });
      let values = null;
      walk(node, (inner) => {
        if (!values && (rule(inner) === 'values_clause' || rule(inner) === 'table_value_constructor')) values = inner;
      });
      if (!values) return;
      const rows = oracle ? ruleChildren(values, 'expressions') : ruleChildren(values, 'expression_list');
      for (const row of rows) {
        ruleChildren(row, 'expression').forEach((item, index) => {
          const value = operand(item);
          if (value && value.lit !== undefined && columns[index]) {
            writes.push({ t: targetOf(node), c: columns[index], v: value, b: blockId(item) });
          }
        });
      }
    }
  });
  const facts = { blocks, compares, writes };
  Object.assign(facts, nameFacts(tree, idOf));
  return facts;
}

// The table (or alias) an UPDATE or INSERT writes into, as it is written.
function targetOf(node) {
  let statement = node;
  while (statement && !/^(update_statement|insert_statement|single_table_insert)$/.test(rule(statement))) statement = statement.parent;
  let found = null;
  walk(statement, (inner) => {
    if (found) return;
    const name = rule(inner);
    if (name === 'tableview_name' || (name === 'ddl_object' && inner.parent === statement)) found = inner;
    else if (name === 'ddl_object' && rule(inner.parent) === 'insert_statement') found = inner;
  });
  return found ? unquote(textOf(found).split('.').pop()) : null;
}

const JOIN_WORDS = words('INNER LEFT RIGHT FULL CROSS NATURAL OUTER');

// The tables a statement block names: [name or null for a derived table, alias or null].
function tablesOf(block) {
  const out = [];
  const add = (nameNode, aliasNode, derived) => {
    const name = nameNode ? unquote(textOf(nameNode).split('.').pop()) : null;
    let alias = aliasNode ? unquote(textOf(aliasNode).replace(/^AS\s+/i, '')) : null;
    // The grammar reads the word before JOIN (INNER, LEFT ...) as the table's alias; Oracle does not.
    if (oracle && alias && JOIN_WORDS.has(textOf(aliasNode).toUpperCase())) alias = null;
    const entry = [name, alias];
    if (!nameNode && derived) {
      const inner = firstBlock(derived);
      if (inner) entry.push(inner);
    }
    out.push(entry);
  };
  const stack = children(block).filter((c) => !c.symbol);
  while (stack.length) {
    const node = stack.pop();
    const name = rule(node);
    if (BLOCKS.has(name) || name === 'subquery' || name === 'derived_table') continue;
    if (oracle && (name === 'table_ref_aux' || name === 'general_table_ref')) {
      let holder = node;
      if (name === 'table_ref_aux') holder = ruleChildren(node, 'table_ref_aux_internal')[0] || node;
      const clause = ruleChildren(holder, 'dml_table_expression_clause')[0];
      const view = clause ? ruleChildren(clause, 'tableview_name')[0] : null;
      add(view || null, ruleChildren(node, 'table_alias')[0], clause);
      if (clause && !view) continue;
    } else if (!oracle && name === 'table_source_item') {
      const hinted = ruleChildren(node, 'table_name_with_hint')[0];
      add(hinted ? ruleChildren(hinted, 'table_name')[0] : null, ruleChildren(node, 'as_table_alias')[0],
        ruleChildren(node, 'derived_table')[0]);
    } else if (!oracle && name === 'ddl_object') {
      add(node, null);
      continue;
    }
    for (const child of children(node)) if (!child.symbol) stack.push(child);
  }
  return out;
}

// ------------------------------------------------------------ names

// What the service resolves against its schema, block by block: the select
// list (expression, alias, plain column), every column named in each clause,
// and, where the block groups, the columns named outside an aggregate and
// outside the grouped expressions. The grammar takes all of these; the
// databases resolve the names and refuse what SQLite takes (an alias in
// WHERE, a column neither grouped nor aggregated, an ambiguous name).
const AGGREGATE_NAMES = words(`
  AVG COUNT COUNT_BIG MAX MIN SUM STDDEV STDEV STDEVP VARIANCE VAR VARP MEDIAN LISTAGG COLLECT CHECKSUM_AGG
  STDDEV_POP STDDEV_SAMP VAR_POP VAR_SAMP CORR COVAR_POP COVAR_SAMP
`);
// A date part is written as a name, the first argument of these.
const DATE_PART_CALLS = words('DATEPART DATENAME DATEADD DATEDIFF DATEDIFF_BIG');
// Names that are no column (pseudo-columns, values).
const NOT_COLUMNS = words('ROWNUM ROWID LEVEL SYSDATE SYSTIMESTAMP USER UID NULL TRUE FALSE CURRENT_TIMESTAMP CURRENT_DATE');
const NESTED = new Set(['subquery', 'query_block', TSQL_SELECT_BLOCK, 'select_only_statement', 'select_statement',
  'derived_table']);
const norm = (node) => textOf(node).replace(/\s+/g, '').toUpperCase();

function firstBlock(node) {
  let found = null;
  walk(node, (inner) => {
    if (!found && BLOCKS.has(rule(inner))) found = inner;
  });
  return found;
}

let tokenList = [];
let parens = new Map();
let tokenAt = new Map();

function indexTokens(stream) {
  tokenList = tokensOf(stream);
  parens = new Map();
  tokenAt = new Map();
  const open = [];
  tokenList.forEach((token, place) => {
    tokenAt.set(token.tokenIndex, place);
    const text = sql.slice(token.startIndex, token.stopIndex + 1);
    if (text === '(') open.push(place);
    else if (text === ')' && open.length) parens.set(open.pop(), place);
  });
}

const tokenText = (place) => (place >= 0 && place < tokenList.length
  ? sql.slice(tokenList[place].startIndex, tokenList[place].stopIndex + 1).toUpperCase() : '');

// An aggregate (not an analytic) call spanning the whole node.
function aggregateCall(node) {
  if (node.symbol || !node.start || !node.stop) return false;
  const first = tokenAt.get(node.start.tokenIndex);
  if (first === undefined || !AGGREGATE_NAMES.has(tokenText(first)) || tokenText(first + 1) !== '(') return false;
  let close = parens.get(first + 1);
  // LISTAGG(...) WITHIN GROUP (ORDER BY ...): the order is the aggregate's own.
  if (tokenText(close + 1) === 'WITHIN' && tokenText(close + 2) === 'GROUP' && tokenText(close + 3) === '(') {
    close = parens.get(close + 3);
  }
  return close === tokenAt.get(node.stop.tokenIndex) && tokenText(close + 1) !== 'OVER' && tokenText(close + 1) !== 'KEEP';
}

function columnRef(node) {
  const name = rule(node);
  if (oracle) {
    if (name !== 'variable_name' && name !== 'general_element') return null;
    if (name === 'general_element' && terminals(node).some((leaf) => textOf(leaf) === '(')) return null;
  } else if (name !== 'full_column_name') {
    return null;
  }
  const text = textOf(node);
  const column = COLUMN.exec(text);
  if (!column) return null;
  const c = unquote(column[2]);
  if (!column[1] && column[2] === c && NOT_COLUMNS.has(c.toUpperCase())) return null;
  if (!oracle && !column[1]) {
    // DATEPART(month, ...): the part, not a column.
    let up = node.parent;
    while (up && rule(up) === 'expression' && children(up).length === 1) up = up.parent;
    if (up && rule(up) === 'expression_list' && up.getChild(0) && up.getChild(0).start === node.start) {
      const call = up.parent ? ruleChildren(up.parent, 'scalar_function_name')[0] : null;
      if (call && DATE_PART_CALLS.has(textOf(call).toUpperCase())) return null;
    }
  }
  return { q: column[1] ? unquote(column[1]) : null, c };
}

// Whether a block is a later branch of a UNION, INTERSECT or MINUS (Oracle's
// grammar hangs the compound's ORDER BY on the last one).
function compoundBranch(block) {
  const holder = block.parent;
  return rule(holder) === 'subquery_basic_elements' && rule(holder.parent) === 'subquery_operation_part';
}

// The ORDER BY of each compound select, with the first branch, whose select
// list names the compound's columns.
function compoundOrders(tree, idOf) {
  const out = [];
  walk(tree, (node) => {
    let first = null;
    let order = null;
    if (oracle && rule(node) === 'subquery') {
      const parts = ruleChildren(node, 'subquery_operation_part');
      if (!parts.length) return;
      const last = firstBlock(parts[parts.length - 1]);
      order = last ? ruleChildren(last, 'order_by_clause')[0] : null;
      first = firstBlock(ruleChildren(node, 'subquery_basic_elements')[0]);
    } else if (!oracle && rule(node) === 'select_statement') {
      const expression = ruleChildren(node, 'query_expression')[0];
      if (!expression || !ruleChildren(expression, 'sql_union').length) return;
      order = ruleChildren(node, 'order_by_clause')[0];
      first = firstBlock(expression);
    }
    if (!order || !first) return;
    out.push({ b: idOf(first), order: orderItems(order).map((item) => ({ n: /^\d+$/.test(textOf(item)), c: wholeColumn(item) })) });
  });
  return out;
}

// The nodes of a block's own clauses, each with its clause: select, from (ON),
// where, group, having, order.
function clausesOf(block) {
  const out = [];
  if (oracle) {
    for (const child of children(block)) {
      const name = rule(child);
      if (name === 'selected_list') out.push(['select', child]);
      else if (name === 'from_clause') out.push(['from', child]);
      else if (name === 'where_clause') out.push(['where', child]);
      else if (name === 'order_by_clause' && !compoundBranch(block)) out.push(['order', child]);
      else if (name === 'group_by_clause') {
        for (const inner of children(child)) {
          if (rule(inner) === 'having_clause') out.push(['having', inner]);
          else if (!inner.symbol) out.push(['group', inner]);
        }
      }
    }
    return out;
  }
  let keyword = 'select';
  for (const child of children(block)) {
    if (child.symbol) {
      const word = textOf(child).toUpperCase();
      if (word === 'FROM') keyword = 'from';
      else if (word === 'WHERE') keyword = 'where';
      else if (word === 'GROUP') keyword = 'group';
      else if (word === 'HAVING') keyword = 'having';
      continue;
    }
    if (rule(child) === 'select_list') out.push(['select', child]);
    else if (rule(child) !== 'top_clause') out.push([keyword, child]);
  }
  // The ORDER BY of a select that is no UNION belongs to its block.
  const expression = block.parent;
  if (rule(expression) === 'query_expression' && ruleChildren(expression, TSQL_SELECT_BLOCK).length === 1 &&
      !ruleChildren(expression, 'sql_union').length && expression.parent && rule(expression.parent) === 'select_statement') {
    const order = ruleChildren(expression.parent, 'order_by_clause')[0];
    if (order) out.push(['order', order]);
  }
  return out;
}

// The select list's items: [expression node or null for *, alias text or null].
function selectItems(list) {
  const items = [];
  for (const element of children(list)) {
    if (element.symbol) {
      if (textOf(element) === '*') items.push([null, null]);
      continue;
    }
    const star = /^(.*)\.\s*\*$/.exec(textOf(element));
    if (star) {
      items.push([null, null, unquote(star[1].trim().split('.').pop())]);
      continue;
    }
    if (oracle) {
      const expression = ruleChildren(element, 'expression')[0];
      const alias = ruleChildren(element, 'column_alias')[0];
      items.push([expression || null, alias ? textOf(alias).replace(/^AS\s+/i, '') : null]);
    } else {
      const inner = element.getChild(0);
      if (rule(inner) === 'column_elem') {
        const alias = ruleChildren(inner, 'as_column_alias')[0] || ruleChildren(inner, 'column_alias')[0];
        const column = ruleChildren(inner, 'full_column_name')[0];
        items.push([column || null, alias ? textOf(alias).replace(/^AS\s+/i, '') : null]);
      } else if (rule(inner) === 'expression_elem') {
        const alias = ruleChildren(inner, 'as_column_alias')[0] || ruleChildren(inner, 'column_alias')[0];
        items.push([ruleChildren(inner, 'expression')[0] || null, alias ? textOf(alias).replace(/^AS\s+/i, '') : null]);
      } else {
        items.push([null, null]);  // * or t.*
      }
    }
  }
  return items;
}

function orderItems(clause) {
  const name = oracle ? 'order_by_elements' : 'order_by_expression';
  return ruleChildren(clause, name).map((item) => ruleChildren(item, 'expression')[0]).filter(Boolean);
}

// Column references of a node's own block, outside the nested blocks.
function refsIn(node, out, stopAt, nested) {
  const stack = [node];
  while (stack.length) {
    const current = stack.pop();
    if (current.symbol) continue;
    if (current !== node && NESTED.has(rule(current))) {
      if (nested) nested.push(current);
      continue;
    }
    if (stopAt && stopAt(current)) continue;
    const ref = columnRef(current);
    if (ref) {
      out.push(ref);
      continue;
    }
    for (let i = (current.childCount || 0) - 1; i >= 0; i--) stack.push(current.getChild(i));
  }
  return out;
}

function hasAggregate(node) {
  let found = false;
  const stack = [node];
  while (stack.length && !found) {
    const current = stack.pop();
    if (current.symbol) continue;
    if (current !== node && NESTED.has(rule(current))) continue;
    if (aggregateCall(current)) found = true;
    for (let i = (current.childCount || 0) - 1; i >= 0; i--) stack.push(current.getChild(i));
  }
  return found;
}

function blockNames(block, idOf) {
  const clauses = clausesOf(block);
  const list = clauses.find(([kind]) => kind === 'select');
  const items = list ? selectItems(list[1]) : [];
  const sel = items.map(([expression, alias, table]) => {
    if (!expression) return table ? { star: true, q: table } : { star: true };
    return { e: norm(expression), a: alias ? unquote(alias) : null, c: wholeColumn(expression) };
  });
  const groups = clauses.filter(([kind]) => kind === 'group').map(([, node]) => node);
  const groupExprs = [];
  for (const node of groups) {
    walk(node, (inner) => {
      const name = rule(inner);
      if (name === 'group_by_elements' || name === 'group_by_item') groupExprs.push(inner.getChild(0));
    });
  }
  const distinct = children(block).some((child) => child.symbol && /^(DISTINCT|UNIQUE)$/i.test(textOf(child)));
  const refs = [];
  const orders = [];
  for (const [kind, node] of clauses) {
    if (kind === 'order') {
      for (const item of orderItems(node)) {
        const found = refsIn(item, []);
        const whole = wholeColumn(item);
        orders.push({ e: norm(item), n: /^\d+$/.test(textOf(item)), c: whole, cols: found, agg: hasAggregate(item) });
        for (const ref of found) refs.push(Object.assign({ k: kind, w: whole !== null }, ref));
      }
      continue;
    }
    for (const ref of refsIn(node, [])) refs.push(Object.assign({ k: kind }, ref));
  }
  const aggregated = clauses.some(([kind, node]) => (kind === 'select' || kind === 'having') && hasAggregate(node));
  const entry = { sel, refs, order: orders };
  if (distinct) entry.distinct = true;
  // A column a USING or NATURAL join names once is the join's, of neither table.
  for (const [kind, node] of clauses) {
    if (kind !== 'from') continue;
    const text = textOf(node);
    if (/\bNATURAL\b/i.test(text)) entry.natural = true;
    for (const list of text.matchAll(/\bUSING\s*\(([^)]*)\)/gi)) {
      entry.using = (entry.using || []).concat(list[1].split(',').map((name) => unquote(name.trim()).toUpperCase()));
    }
  }
  if (groups.length || aggregated) {
    entry.grouped = true;
    if (groupExprs.length) entry.gb = true;
    entry.group = groupExprs.map((node) => wholeColumn(node)).filter(Boolean);
    // A GROUP BY item of no column (a number is no position there).
    const constant = (node) => {
      const nested = [];
      return !refsIn(node, [], null, nested).length && !nested.length && !hasAggregate(node);
    };
    if (groupExprs.some(constant)) entry.constant = true;
    const keys = new Set(groupExprs.map(norm));
    const loose = [];
    const skip = (node) => keys.has(norm(node)) || aggregateCall(node);
    // The blocks of the sub-selects among them: a column of this block named
    // there is named outside an aggregate too.
    const subs = [];
    const nestedIn = (kind, nested) => {
      for (const node of nested) {
        walk(node, (inner) => {
          if (BLOCKS.has(rule(inner))) subs.push([idOf(inner), kind]);
        });
      }
    };
    for (const [kind, node] of clauses) {
      if (kind === 'select' || kind === 'having') {
        const nested = [];
        for (const ref of refsIn(node, [], skip, nested)) loose.push(Object.assign({ k: kind }, ref));
        nestedIn(kind, nested);
      } else if (kind === 'order') {
        for (const item of orderItems(node)) {
          if (/^\d+$/.test(textOf(item))) continue;
          const nested = [];
          for (const ref of refsIn(item, [], skip, nested)) loose.push(Object.assign({ k: kind, w: wholeColumn(item) !== null }, ref));
          nestedIn(kind, nested);
        }
      }
    }
    entry.loose = loose;
    if (subs.length) entry.subs = subs;
  }
  return entry;
}

// The column a node is, through the chain of rules that wrap one name.
function wholeColumn(node) {
  let current = node;
  while (current && !current.symbol) {
    const ref = columnRef(current);
    if (ref) return ref;
    const inner = children(current).filter((child) => !child.symbol || textOf(child) !== '');
    if (inner.length !== 1) return null;
    current = inner[0];
  }
  return null;
}

// The places where one value is meant and a sub-select gives it: SQLite
// takes the first of its rows, the databases refuse more than one when the
// statement runs. Each is run as a derived table whose rows are counted.
function scalarEdits(tree) {
  const edits = [];
  walk(tree, (node) => {
    if (rule(node) !== 'subquery') return;
    const parent = node.parent;
    const siblings = children(parent);
    const at = siblings.indexOf(node);
    if (at < 1 || textOf(siblings[at - 1]) !== '(' || !siblings[at + 1] || textOf(siblings[at + 1]) !== ')') return;
    if (oracle) {
      if (siblings.length !== 3 || !/^(atom|compound_expression)$/.test(rule(parent))) return;
      const open = tokenAt.get(siblings[at - 1].symbol.tokenIndex);
      if (/^(IN|EXISTS|ANY|SOME|ALL)$/.test(tokenText(open - 1))) return;
    } else if (rule(parent) !== 'bracket_expression') {
      return;
    }
    const block = firstBlock(node);
    if (!block) return;
    let union = false;
    walk(node, (inner) => {
      if (/^(subquery_operation_part|sql_union)$/.test(rule(inner)) && firstBlock(inner.parent) === block) union = true;
    });
    const list = clausesOf(block).find(([kind]) => kind === 'select');
    const items = list ? selectItems(list[1]) : [];
    if (items.length !== 1 || !items[0][0]) return;
    const [expression, alias] = items[0];
    const grouped = clausesOf(block).some(([kind]) => kind === 'group');
    // An aggregate of no groups is one row whatever it reads.
    if (!union && !grouped && aggregateCall(expression)) return;
    if (!union && !grouped && wholeAggregate(expression)) return;
    const name = alias ? alias : 'KV_ONE_V';
    edits.push({ at: siblings[at - 1].symbol.startIndex, ins: '(SELECT KV_ONE_ROW(COUNT(*), MIN(KV_ONE.' + name + ')) FROM ' });
    if (!alias) edits.push({ at: endOf(expression), ins: ' AS KV_ONE_V' });
    edits.push({ at: siblings[at + 1].symbol.stopIndex + 1, ins: ' KV_ONE)' });
  });
  return edits;
}

// An expression all of whose columns are inside aggregates (COUNT(*) + 1).
function wholeAggregate(node) {
  return hasAggregate(node) && refsIn(node, [], aggregateCall).length === 0;
}

// A column named twice in one SET list or INSERT column list.
function duplicateColumns(tree) {
  walk(tree, (node) => {
    const name = rule(node);
    let names = null;
    if (name === 'update_set_clause') {
      names = ruleChildren(node, 'column_based_update_set_clause').map((set) => ruleChildren(set, 'column_name')[0]);
    } else if (name === 'update_statement' && !oracle) {
      names = ruleChildren(node, 'update_elem').map((set) => ruleChildren(set, 'full_column_name')[0]);
    } else if (name === 'paren_column_list' || name === 'insert_column_name_list') {
      names = [];
      walk(node, (inner) => {
        if (rule(inner) === 'column_name' || rule(inner) === 'insert_column_id') names.push(inner);
      });
    }
    if (!names) return;
    const seen = new Set();
    for (const column of names.filter(Boolean)) {
      const plain = unquote(textOf(column).split('.').pop()).toUpperCase();
      if (seen.has(plain)) {
        throw new Refusal(oracle ? 'ORA-00957: duplicate column name (' + plain + ')'
          : "The column name '" + textOf(column).split('.').pop() + "' is specified more than once in the SET clause " +
            'or column list of an INSERT. A column cannot be assigned more than one value in the same clause.');
      }
      seen.add(plain);
    }
  });
}

function nameFacts(tree, idOf) {
  duplicateColumns(tree);
  const names = [];
  walk(tree, (node) => {
    if (rule(node) === 'query_block' || rule(node) === TSQL_SELECT_BLOCK) {
      names.push(Object.assign({ b: idOf(node) }, blockNames(node, idOf)));
    }
  });
  return { names, compounds: compoundOrders(tree, idOf), edits: scalarEdits(tree) };
}

function check(text) {
  sql = text;
  // The fast prediction first: when it reads the statement, the full one
  // would read it alike; only a statement it cannot read is read again in
  // full, for the refusal's wording or because the fast one was wrong.
  let parsed = null;
  try {
    parsed = parse(text, 'SLL');
    if (parsed.error !== null) parsed = null;
  } catch (error) {
    if (!error || error.constructor.name !== 'ParseCancellationException') throw error;
  }
  if (parsed === null) {
    parsed = parse(text, 'LL');
    if (parsed.error) throw new Refusal(parsed.error);
  }
  indexTokens(parsed.tokens);
  const facts = oracle ? checkOracle(parsed.tree, parsed.tokens) : checkSqlServer(parsed.tree, parsed.tokens);
  return Object.assign(facts, typeFacts(parsed.tree));
}

function answer(line) {
  let request;
  try {
    request = JSON.parse(line);
  } catch (error) {
    return { failure: 'the grammar parser got no JSON: ' + error.message };
  }
  try {
    return { ok: true, facts: check(String(request.sql)) };
  } catch (error) {
    if (error instanceof Refusal) return { error: error.message };
    return { failure: 'the grammar could not read the statement: ' + (error && error.message) };
  }
}

// ------------------------------------------------------------ the service

// Statements of the kinds clients send, read while no service asks: the
// parser builds its prediction tables as it meets each construct (seconds the
// first time), so the first services' statements find them built.
const WARM_UP = {
  oracle: [
    "SELECT A.ID AS COL1, NVL(B.NAME, 'x') || '-' || TO_CHAR(A.D, 'YYYY-MM-DD') AS COL2, " +
    "DECODE(A.F, 1, 'a', 'b') COL3, (SELECT COUNT(*) FROM T3 C WHERE C.ID = A.ID) AS COL4, " +
    'CASE WHEN A.X IS NULL THEN 0 ELSE 1 END AS COL5, DENSE_RANK() OVER (ORDER BY A.ID) AS RANK ' +
    'FROM T1 A INNER JOIN T2 B ON B.ID = A.BID AND B.K IN (1, 2) LEFT OUTER JOIN T3 C ON C.ID = A.ID ' +
    "WHERE A.ID = 1 AND TRUNC(A.D) >= TRUNC(SYSDATE) - 3 AND LOWER(B.NAME) LIKE lower('%x%') " +
    "AND A.ID NOT IN (SELECT ID FROM T4) AND (A.Y IS NULL OR A.Y <> 'z') ORDER BY A.ID DESC",
    'SELECT * FROM (SELECT A.ID FROM T1 A, T2 B WHERE A.ID = B.ID(+) ORDER BY A.ID) WHERE ROWNUM <= 10',
    'SELECT A.ID FROM T1 A WHERE EXISTS (SELECT 1 FROM T2 B WHERE B.ID = A.ID) UNION ' +
    'SELECT ID FROM T3 MINUS SELECT ID FROM T4',
    "INSERT INTO T1 (ID, NAME, D) VALUES (1, 'x', SYSDATE)",
    'INSERT INTO T1 (ID, NAME) SELECT ID, NAME FROM T2 WHERE ID = 1',
    "UPDATE T1 SET NAME = 'x', D = TO_DATE('2026-01-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), " +
    'N = N + 1 WHERE ID = 1 AND NOT EXISTS (SELECT 1 FROM T2 WHERE T2.ID = T1.ID)',
    "DELETE FROM T1 WHERE ID IN (SELECT ID FROM T2 WHERE NAME = 'x')",
  ],
  sqlserver: [
    "SELECT TOP 10 A.ID AS COL1, ISNULL(B.NAME, 'x') + '-' + CONVERT(varchar(10), A.D, 101) AS COL2, " +
    '(SELECT COUNT(*) FROM T3 C WHERE C.ID = A.ID) AS COL4, CASE WHEN A.X IS NULL THEN 0 ELSE 1 END AS COL5, ' +
    'DATEDIFF(mi, GETDATE(), A.D) AS COL6, DENSE_RANK() OVER (ORDER BY A.ID) AS Rank ' +
    'FROM T1 A WITH (NOLOCK) INNER JOIN T2 B ON B.ID = A.BID AND B.K IN (1, 2) LEFT OUTER JOIN T3 C ' +
    'ON C.ID = A.ID WHERE A.ID = 1 AND A.D >= CONVERT(varchar(10), GETDATE() - 3, 101) ' +
    "AND LOWER(B.NAME) LIKE lower('%x%') AND A.ID NOT IN (SELECT ID FROM T4) AND (A.Y IS NULL OR A.Y <> '') " +
    'ORDER BY A.ID DESC',
    'SELECT * FROM (SELECT A.ID, DENSE_RANK() OVER (ORDER BY A.ID) AS Rank FROM T1 A) checktbl ' +
    'WHERE Rank < = 10 ORDER BY Rank',
    'SELECT A.ID FROM T1 A WHERE EXISTS (SELECT 1 FROM T2 B WHERE B.ID = A.ID) UNION ' +
    'SELECT ID FROM T3 EXCEPT SELECT ID FROM T4',
    "INSERT INTO T1 (ID, NAME, D) VALUES (1, 'x', GETDATE())",
    'INSERT INTO T1 (ID, NAME) SELECT ID, NAME FROM T2 WHERE ID = 1',
    "UPDATE T1 SET NAME = 'x', D = DATEADD(dd, 1, GETDATE()), N = N + 1 WHERE ID = 1 " +
    'AND NOT EXISTS (SELECT 1 FROM T2 WHERE T2.ID = T1.ID)',
    "DELETE T1 WHERE ID IN (SELECT ID FROM T2 WHERE NAME = 'x')",
  ],
};

// Seconds without a connected service after which the parser ends (a test
// run's services come and go within moments of each other), and without any
// request at all (a service left running but silent holds nothing up: it
// starts a parser again when it next asks).
const IDLE_MS = 1000 * Number(process.env.KV_SQL_GRAMMAR_IDLE || 90);
const UNUSED_MS = 1000 * 600;

let connected = 0;
let lastUse = Date.now();
let ownInode = null;

function leave() {
  // The socket is removed only while it is still this parser's: once it is
  // gone, the next service starts a parser of its own under its own name.
  try {
    if (ownInode !== null && fs.statSync(socketPath).ino === ownInode) fs.unlinkSync(socketPath);
  } catch (ignored) {
    // Already gone.
  }
  process.exit(0);
}

const server = net.createServer((connection) => {
  connected += 1;
  lastUse = Date.now();
  let buffered = '';
  connection.setEncoding('utf8');
  connection.on('data', (chunk) => {
    buffered += chunk;
    for (let end = buffered.indexOf('\n'); end >= 0; end = buffered.indexOf('\n')) {
      const line = buffered.slice(0, end);
      buffered = buffered.slice(end + 1);
      lastUse = Date.now();
      connection.write(JSON.stringify(answer(line)) + '\n');
    }
  });
  connection.on('error', () => {});  // a service that went away: its close follows
  connection.on('close', () => {
    connected -= 1;
    lastUse = Date.now();
  });
});
server.on('error', (error) => {
  process.stderr.write('the grammar parser cannot serve on ' + socketPath + ': ' + error.message + '\n');
  process.exit(1);
});
server.listen(socketPath, () => {
  ownInode = fs.statSync(socketPath).ino;
  lastUse = Date.now();  // idle from when it can first be reached, not from its load
  const warmUp = process.argv[5] === 'warm' ? WARM_UP[dialect].slice() : [];
  const next = () => {
    if (!warmUp.length) return;
    try {
      check(warmUp.shift());
    } catch (ignored) {
      // Only the tables it builds count.
    }
    lastUse = Date.now();  // busy, not idle: a service may be waiting to be let in
    setImmediate(next);  // a service's request in between is answered first
  };
  setImmediate(next);
});
setInterval(() => {
  const quiet = Date.now() - lastUse;
  if ((connected === 0 && quiet > IDLE_MS) || quiet > UNUSED_MS) leave();
}, Math.min(IDLE_MS, 5000) / 2 || 100);
process.on('SIGTERM', leave);
process.on('SIGINT', leave);
