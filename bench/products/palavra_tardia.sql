-- A word past the 10th character of a name, read in the grid's order (position, name, code) from a
-- GIN index of (position, two characters, the name's order bucket) beside a table of the pairs
-- present at each position in each bucket. Not used by the program: the measurement by hand behind
-- bench/README.md ("A word past the 10th character: designs measured"), on a scratch database:
--   psql -d <scratch database> -v n=100000 -f bench/products/palavra_tardia.sql
-- It builds the bench's names, the buckets, the index and the pairs, compares the statement's rows with
-- the sort for the bench's late texts and times each (\timing; the last runs are the warm ones).
\set ON_ERROR_STOP on
SET jit = off;  -- with it on, the statement's estimate passes its threshold and every search compiles
DROP TABLE IF EXISTS pt_nomes, pt_faixas, pt_pares;
CREATE TABLE pt_nomes (codigo bigint PRIMARY KEY, nome text, ativo boolean, faixa int);
INSERT INTO pt_nomes (codigo, nome, ativo)
SELECT g, (ARRAY['PARAFUSO','PORCA','ARRUELA','COMPARADOR','PREGO','BROCA','ABRACADEIRA','LIXA'])[1 + g % 8]
       || ' ' || md5(g::text) || CASE WHEN g % 1000 = 7 THEN ' GALVANIZADO' WHEN g % 10 = 3 THEN ' ZINCADO' ELSE '' END, true
FROM generate_series(1, :n) g;
-- 1,024 buckets of the name's order: each bucket's first name; a name's bucket is the last whose first
-- name is not after it, so buckets follow the name's order whatever is inserted later
CREATE TABLE pt_faixas AS
SELECT b AS faixa, min(nome) AS nome FROM (SELECT nome, ntile(1024) OVER (ORDER BY nome) - 1 AS b FROM pt_nomes) s GROUP BY b;
CREATE INDEX ON pt_faixas (nome);
UPDATE pt_nomes SET faixa = COALESCE((SELECT f.faixa FROM pt_faixas f WHERE f.nome <= pt_nomes.nome ORDER BY f.nome DESC LIMIT 1), 0);
VACUUM FULL pt_nomes;
-- the keys: each position from the 2nd with its two characters and the coarse bucket (32 of 32 fine
-- ones), and the fine bucket; hashed, so a collision only hands a name more to the filter
CREATE OR REPLACE FUNCTION pt_chaves(nome text, faixa int) RETURNS int[] LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT array_agg(k) FROM (
    SELECT hashtext(p || ' ' || substr(nome, p, 2) || ' ' || (faixa / 32)) k FROM generate_series(2, length(nome) - 1) p
    UNION ALL SELECT hashtext('f' || faixa)) s $f$;
CREATE INDEX pt_nomes_chaves ON pt_nomes USING gin (pt_chaves(nome, faixa)) WITH (fastupdate = off);
-- the pairs present: which coarse buckets hold a pair at a position, and about how many names
CREATE TABLE pt_pares AS
SELECT substr(nome, p, 2) AS par, p::smallint AS posicao, (faixa / 32)::smallint AS faixa, count(*)::int AS quantos
FROM pt_nomes, generate_series(2, 100) p WHERE p < length(nome) GROUP BY 1, 2, 3;
ALTER TABLE pt_pares ADD PRIMARY KEY (par, posicao, faixa);
VACUUM ANALYZE pt_nomes; VACUUM ANALYZE pt_pares;
SELECT pg_size_pretty(pg_relation_size('pt_nomes')) AS nomes, pg_size_pretty(pg_relation_size('pt_nomes_chaves')) AS gin,
       pg_size_pretty(pg_total_relation_size('pt_pares')) AS pares;
-- $1 the text (2 characters or more), $2 the rows up to the page's end, $3 the first position read.
-- The (position, bucket) where the text's first, middle and last pairs are present, in order; for each
-- the bucket's names holding them there, the text first at that position, by name and code.
PREPARE pt_busca(text, int, int) AS
SELECT g.codigo, s.posicao, g.nome FROM (
  SELECT a.posicao, a.faixa, least(a.quantos, b.quantos, z.quantos) AS q FROM pt_pares a
  JOIN pt_pares b ON b.par = substr($1, (length($1) - 2) / 2 + 1, 2) AND b.posicao = a.posicao + (length($1) - 2) / 2 AND b.faixa = a.faixa
  JOIN pt_pares z ON z.par = substr($1, length($1) - 1, 2) AND z.posicao = a.posicao + length($1) - 2 AND z.faixa = a.faixa
  WHERE a.par = substr($1, 1, 2) AND a.posicao >= $3 ORDER BY a.posicao, a.faixa) s
CROSS JOIN LATERAL (SELECT f FROM generate_series(s.faixa * 32, s.faixa * 32 + 31) f WHERE s.q > 300
                    UNION ALL SELECT -1 WHERE s.q <= 300) fs
CROSS JOIN LATERAL (
  SELECT x.codigo, x.nome FROM pt_nomes x
  WHERE pt_chaves(x.nome, x.faixa) @> (ARRAY[hashtext(s.posicao || ' ' || substr($1, 1, 2) || ' ' || s.faixa),
          hashtext((s.posicao + (length($1) - 2) / 2) || ' ' || substr($1, (length($1) - 2) / 2 + 1, 2) || ' ' || s.faixa),
          hashtext((s.posicao + length($1) - 2) || ' ' || substr($1, length($1) - 1, 2) || ' ' || s.faixa)]
          || CASE WHEN fs.f >= 0 THEN ARRAY[hashtext('f' || fs.f)] ELSE '{}'::int[] END)
    AND (fs.f < 0 OR x.faixa = fs.f) AND substr(x.nome, s.posicao, length($1)) = $1 AND position($1 IN x.nome) = s.posicao
  ORDER BY x.nome, x.codigo LIMIT $2) g
LIMIT $2;
-- the same rows in the same order as the sort, for the bench's late texts; then twelve timed runs of each
CREATE TEMP TABLE pt_casos (ordem int, t text);
INSERT INTO pt_casos VALUES (1, 'ZINCADO'), (2, 'NCA'), (3, 'ZI'), (4, 'GALVANIZADO');
SELECT format('CREATE TEMP TABLE pt_lidas AS EXECUTE pt_busca(%L, 101, 11)', t),
       format('SELECT %L AS texto, (SELECT array_agg(codigo ORDER BY ctid) FROM pt_lidas) = (SELECT array_agg(codigo) FROM ('
              'SELECT codigo FROM pt_nomes WHERE nome LIKE %L AND position(%L IN nome) > 10 '
              'ORDER BY position(%L IN nome), nome, codigo LIMIT 101) o) AS mesmas_linhas', t, '%' || t || '%', t, t),
       'DROP TABLE pt_lidas'
FROM pt_casos ORDER BY ordem \gexec
\timing on
\o /dev/null
SELECT format('EXECUTE pt_busca(%L, 101, 11)', t) FROM pt_casos, generate_series(1, 12) ORDER BY ordem \gexec
\o
\timing off
