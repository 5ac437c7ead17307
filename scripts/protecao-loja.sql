-- The shop's tables out of the stations' reach. The stations' role (scripts/papel-loja.sql) connects
-- with the password of every station's BD.ini, and an owner may change or drop what it owns: every
-- table, view, sequence, routine and type of the shop therefore belongs to a second role, the owner
-- ("<papel>_dono"), which migrates, backs up and restores, and the stations keep only what the program
-- needs (reading and writing rows, taking numbers, calling routines), no change of the structure.
-- Their own work tables (a station's sale, budget, order or draft tables, "tmp..._<station>",
-- "os1_<station>", "temp<n>") stay theirs: the screens make, empty and drop them.
-- Stricter still: the audit trail (log, the operations on posted sales and closed days, logs_gerente,
-- auditoria, logexclusoesvenda, uclog and the audit copies tab_<table>_audit) is only read and added to; the users and rights tables (UCTabUsers,
-- UCTabRights) are read and changed only through the security functions below, which run as the
-- owner and check the acting user (a session opened with that user's password) and the right of the
-- window that changes them; the sellers are written freely but for a seller's manager mark, user link
-- and login, which need the right of the users or the sellers window under a session.
-- Run by a superuser with psql, on the shop's database, after the migration (and again after one that
-- adds a table, or after a restore):
--   psql -h SERVIDOR -U postgres -d loja -v ON_ERROR_STOP=1 -v papel=qvr -f scripts/protecao-loja.sql
-- or by the owner itself on a database it made (a restore's new database): the parts that need the
-- server's administrator (making the owner role, its password) are then left as they are.
-- Variables: papel (the stations' role), dono (optional: the owner, "<papel>_dono"), senha_dono
-- (optional, superuser only: the owner's password, which lets it log in; else the environment's
-- QVR_SENHA_DONO). Run again, it changes nothing that is already in place; it says what it moved.
-- The stations' role may have made functions, operators, types or views (in public, while it could):
-- before anything else this session resolves names in the system's catalog only, and names the shop's
-- objects with their schema, so nothing the stations made runs here with the administrator's powers.
\set QUIET on
SET search_path = pg_catalog, pg_temp;
\if :{?dono}
\else
SELECT :'papel' || '_dono' AS dono \gset
\endif
\if :{?senha_dono}
\else
\getenv senha_dono QVR_SENHA_DONO
\endif
SELECT rolsuper AS administrador FROM pg_roles WHERE rolname = current_user \gset
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'dono') AS criar_dono \gset
\if :criar_dono
CREATE ROLE :"dono" NOLOGIN NOSUPERUSER CREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
\endif
\if :administrador
ALTER ROLE :"dono" NOSUPERUSER CREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
-- the stations' role holds no power over the server (scripts/papel-loja.sql also takes the making of
-- databases, which an earlier release left it)
SELECT :'papel' <> current_user AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'papel'
       AND (rolsuper OR rolcreaterole OR rolreplication OR rolbypassrls)) AS papel_com_poderes \gset
\if :papel_com_poderes
ALTER ROLE :"papel" NOSUPERUSER NOCREATEROLE NOREPLICATION NOBYPASSRLS;
\endif
\if :{?senha_dono}
SELECT :'senha_dono' <> '' AS com_senha_dono \gset
\if :com_senha_dono
ALTER ROLE :"dono" LOGIN PASSWORD :'senha_dono';
\endif
\endif
-- A role may change its own password and the settings of its own sessions: one statement of a station
-- (a library every connection loads, read-only transactions, another time zone, a password no BD.ini
-- holds) would stop or skew every till until this runs again. The stations' role is put back as the
-- installation made it: no settings of its own, in any database, and, when given (senha_papel, else
-- the environment's QVR_SENHA_PAPEL), BD.ini's password. Both passwords may come as a SCRAM verifier
-- (the server keeps it as it is), so the password itself never goes in a statement the server's log
-- could keep.
\if :{?senha_papel}
\else
\getenv senha_papel QVR_SENHA_PAPEL
\endif
\if :{?senha_papel}
SELECT :'senha_papel' <> '' AND :'papel' <> current_user AS com_senha_papel \gset
\if :com_senha_papel
ALTER ROLE :"papel" PASSWORD :'senha_papel';
\endif
\endif
SELECT string_agg(format('%s%s', c, CASE WHEN d.datname IS NOT NULL THEN ' (banco ' || d.datname || ')' ELSE '' END), ', ')
       AS ajustes_papel,
       count(*) > 0 AS papel_ajustado
FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole LEFT JOIN pg_database d ON d.oid = s.setdatabase,
     unnest(s.setconfig) c
WHERE r.rolname = :'papel' AND r.rolname <> current_user \gset
\if :papel_ajustado
SELECT CASE WHEN s.setdatabase = 0 THEN format('ALTER ROLE %I RESET ALL', r.rolname)
            ELSE format('ALTER ROLE %I IN DATABASE %I RESET ALL', r.rolname, d.datname) END
FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole LEFT JOIN pg_database d ON d.oid = s.setdatabase
WHERE r.rolname = :'papel' \gexec
\echo 'As configurações que o usuário das estações ':papel' deu a si mesmo foram desfeitas: ':ajustes_papel'.'
\endif
-- the owner reaches the stations' work tables (a migration extends them, a restore drops them with
-- the old database); the stations reach nothing of the owner's
SELECT NOT pg_has_role(:'dono', :'papel', 'MEMBER') AS dono_sem_papel \gset
\if :dono_sem_papel
GRANT :"papel" TO :"dono";
\endif
\endif
SELECT set_config('qvr.papel', :'papel', false) AS papel_ok, set_config('qvr.dono', :'dono', false) AS dono_ok \gset
-- What the stations' role made that runs code or stands in for the program's own (views, routines,
-- operators, types and the casts between them), wherever it is: dropped, never handed to the owner,
-- its definition kept in this run's output and in the server's log. A view runs with its owner's
-- rights, a routine or an operator with its caller's: given to the owner, or resolved by a session of
-- the owner or of the administrator, either would act with their powers. Nothing here calls any of
-- them (the catalog's own functions only, the definitions read as text). The program's own views and
-- routines are made by the migration, as the owner. The stations' tables are data: those of the shop
-- pass to the owner below, their work tables stay theirs.
DO $$
DECLARE
    id_papel oid := (SELECT oid FROM pg_roles WHERE rolname = current_setting('qvr.papel'));
    r record;
BEGIN
    IF id_papel IS NULL THEN
        RETURN;
    END IF;
    FOR r IN
        -- casts first: one between two of the catalog's types may use a routine of the stations'
        SELECT 1 AS ordem, format('CAST (%s AS %s)', c.castsource::regtype, c.casttarget::regtype) AS objeto,
               'a conversão de tipo ' || format('(%s AS %s)', c.castsource::regtype, c.casttarget::regtype) AS nome,
               coalesce('WITH FUNCTION ' || c.castfunc::regprocedure::text, '') AS definicao
        FROM pg_cast c
        WHERE NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_cast'::regclass AND d.objid = c.oid AND d.deptype = 'e')
          AND (EXISTS (SELECT 1 FROM pg_proc f WHERE f.oid = c.castfunc AND f.proowner = id_papel)
               OR EXISTS (SELECT 1 FROM pg_type t WHERE t.oid IN (c.castsource, c.casttarget) AND t.typowner = id_papel))
        UNION ALL
        SELECT 2, format('%s %s', CASE c.relkind WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'VIEW' END, c.oid::regclass),
               CASE c.relkind WHEN 'm' THEN 'a visão materializada ' ELSE 'a visão ' END || c.oid::regclass::text,
               pg_get_viewdef(c.oid)
        FROM pg_class c
        WHERE c.relowner = id_papel AND c.relkind IN ('v', 'm')
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e')
        UNION ALL
        SELECT 3, format('OPERATOR %s', o.oid::regoperator), 'o operador ' || o.oid::regoperator::text,
               format('FUNCTION = %s', o.oprcode::regproc)
        FROM pg_operator o
        WHERE o.oprowner = id_papel
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_operator'::regclass AND d.objid = o.oid AND d.deptype = 'e')
        UNION ALL
        SELECT 4, format('ROUTINE %s', p.oid::regprocedure), 'a rotina ' || p.oid::regprocedure::text,
               CASE WHEN p.prokind IN ('f', 'p') THEN pg_get_functiondef(p.oid) ELSE 'AGGREGATE' END
        FROM pg_proc p
        WHERE p.proowner = id_papel
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
        UNION ALL
        -- domains, enumerations, ranges, free composite and base types (a table's row type is its table's)
        SELECT 5, format('TYPE %s', t.oid::regtype), 'o tipo ' || t.oid::regtype::text,
               coalesce(pg_get_constraintdef((SELECT k.oid FROM pg_constraint k WHERE k.contypid = t.oid LIMIT 1)), t.typtype::text)
        FROM pg_type t
        WHERE t.typowner = id_papel AND t.typelem = 0
          AND (t.typtype IN ('d', 'e', 'r', 'm', 'b', 'p')
               OR (t.typtype = 'c' AND (SELECT c.relkind FROM pg_class c WHERE c.oid = t.typrelid) = 'c'))
          AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = t.oid AND d.deptype IN ('e', 'i'))
        ORDER BY 1, 2 LOOP
        -- gone already with one dropped before it (a routine's operator, a type's cast)
        CONTINUE WHEN r.ordem = 1 AND NOT EXISTS (SELECT 1 FROM pg_cast c WHERE format('CAST (%s AS %s)', c.castsource::regtype, c.casttarget::regtype) = r.objeto);
        BEGIN
            EXECUTE format('DROP %s CASCADE', r.objeto);
        EXCEPTION WHEN undefined_object OR undefined_function OR undefined_table THEN
            CONTINUE;
        END;
        RAISE WARNING 'Removido do banco de dados, sem ser executado, o que o usuário das estações fez: %.', r.nome
            USING DETAIL = 'Definição: ' || coalesce(r.definicao, '');
    END LOOP;
END
$$;
-- What the stations' role may have left on a table while it owned it would act on the writes made
-- to it, the owner's included (a trigger raising a user's rights, a rule, a row policy): it goes. Of
-- the triggers, every one when asked (p_gatilhos), else those whose routine the stations' role owns
-- (p_papel): the migration's own (the copies it keeps by trigger) are made again by the next run.
CREATE OR REPLACE FUNCTION pg_temp.qvr_protecao_limpar(p_tabela regclass, p_gatilhos boolean, p_papel text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql AS $f$
DECLARE
    s record;
BEGIN
    FOR s IN SELECT t.tgname AS nome FROM pg_trigger t JOIN pg_proc f ON f.oid = t.tgfoid
             WHERE t.tgrelid = p_tabela AND NOT t.tgisinternal
               AND (p_gatilhos OR (p_papel IS NOT NULL AND f.proowner = (SELECT oid FROM pg_roles WHERE rolname = p_papel))) LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', s.nome, p_tabela);
    END LOOP;
    FOR s IN SELECT w.rulename AS nome FROM pg_rewrite w WHERE w.ev_class = p_tabela AND w.rulename <> '_RETURN' LOOP
        EXECUTE format('DROP RULE %I ON %s', s.nome, p_tabela);
    END LOOP;
    FOR s IN SELECT p.polname AS nome FROM pg_policy p WHERE p.polrelid = p_tabela LOOP
        EXECUTE format('DROP POLICY %I ON %s', s.nome, p_tabela);
    END LOOP;
    IF (SELECT c.relrowsecurity OR c.relforcerowsecurity FROM pg_class c WHERE c.oid = p_tabela) THEN
        EXECUTE format('ALTER TABLE %s NO FORCE ROW LEVEL SECURITY, DISABLE ROW LEVEL SECURITY', p_tabela);
    END IF;
END
$f$;
-- A station's work table: made, emptied and dropped by the screens (names as they spell them,
-- folded to lower case, with the station's number).
CREATE OR REPLACE FUNCTION pg_temp.qvr_tabela_de_trabalho(p_nome name) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$
    SELECT lower(p_nome) ~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)$'
$f$;
CREATE OR REPLACE FUNCTION pg_temp.qvr_tem_linhas(p_tabela regclass) RETURNS boolean
LANGUAGE plpgsql AS $f$
DECLARE
    tem boolean;
BEGIN
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', p_tabela) INTO tem;
    RETURN tem;
END
$f$;
-- The audit trail: read and added to, never changed.
CREATE OR REPLACE FUNCTION pg_temp.qvr_tabela_de_auditoria(p_nome name) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$
    SELECT lower(p_nome) IN ('log', 'logs_gerente', 'auditoria', 'logexclusoesvenda', 'uclog')
           OR lower(p_nome) ~ '^tab_[a-z0-9_]+_audit$'
$f$;
DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono text := current_setting('qvr.dono');
    r record;
    s record;
    movidas int := 0;
    direitos int := 0;
    tentativas_plantadas boolean := false;
BEGIN
    IF (SELECT rolsuper FROM pg_roles WHERE rolname = dono) THEN
        RAISE EXCEPTION 'o papel "%" é administrador do servidor: escolha outro nome (-v dono=...)', dono;
    END IF;
    IF pg_has_role(papel, dono, 'MEMBER') THEN
        RAISE EXCEPTION 'o papel "%" é membro de "%": a trilha de auditoria não ficaria protegida', papel, dono;
    END IF;
    IF (SELECT nspowner <> dono::regrole FROM pg_namespace WHERE nspname = 'public') THEN
        EXECUTE format('ALTER SCHEMA public OWNER TO %I', dono);
    END IF;
    -- The shop's schema, where the sessions of the owner, of the administrator and of the security
    -- functions resolve names: only the owner makes anything there, nor (below) a schema in the
    -- database. The stations make their work tables in a schema of their role's name, first on their
    -- sessions' path ("$user", public) and on nobody else's; the guard of their statements below
    -- refuses there a routine, view, operator, type, trigger or rule, and any table whose name is not a
    -- work table's, so nothing of theirs stands in for a table of the shop.
    REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    EXECUTE format('REVOKE CREATE ON SCHEMA public FROM %I', papel);
    EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', papel);
    -- the owner's, so the stations neither drop nor rename it
    IF to_regnamespace(quote_ident(papel)) IS NULL THEN
        EXECUTE format('CREATE SCHEMA %I AUTHORIZATION %I', papel, dono);
    ELSIF (SELECT nspowner <> dono::regrole FROM pg_namespace WHERE nspname = papel) THEN
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', papel, dono);
    END IF;
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', papel);
    EXECUTE format('GRANT USAGE, CREATE ON SCHEMA %I TO %I', papel, papel);
    FOR r IN SELECT c.oid::regclass AS nome, c.relowner <> dono::regrole AS mover
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
               AND pg_temp.qvr_tabela_de_auditoria(c.relname) LOOP
        IF r.mover THEN
            -- the table's indexes and owned sequences follow it
            EXECUTE format('ALTER TABLE %s OWNER TO %I', r.nome, dono);
            movidas := movidas + 1;
        END IF;
        EXECUTE format('REVOKE ALL ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
        EXECUTE format('GRANT SELECT, INSERT ON TABLE %s TO %I', r.nome, papel);
        FOR s IN SELECT d.objid::regclass AS seq FROM pg_depend d JOIN pg_class q ON q.oid = d.objid
                 WHERE d.classid = 'pg_class'::regclass AND d.refobjid = r.nome::oid AND q.relkind = 'S'
                   AND d.deptype IN ('a', 'i') LOOP
            EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC, %I', s.seq, papel);
            EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO %I', s.seq, papel);
        END LOOP;
    END LOOP;
    -- Users and rights: read by the stations, written by the functions. The password hashes (a table
    -- of their own) and the sessions are the owner's alone: a station that read a hash could guess
    -- its password offline, one that read a session's digest could look for a forged one. The
    -- wrong passwords in a row (uctabtentativas, made by the migration) are only read.
    -- made anew unless the owner's: a row the stations planted there would be a session, or a
    -- password, nobody was given (the hashes an earlier release kept are still in the users' table)
    IF coalesce((SELECT relowner <> dono::regrole FROM pg_class WHERE oid = to_regclass('public.uctabsessoes')), false) THEN
        DROP TABLE public.uctabsessoes;
    END IF;
    IF coalesce((SELECT relowner <> dono::regrole FROM pg_class WHERE oid = to_regclass('public.uctabsenhas')), false) THEN
        DROP TABLE public.uctabsenhas;
    END IF;
    IF to_regclass('public.uctabsessoes') IS NULL THEN
        CREATE TABLE public.uctabsessoes (ucsessao VARCHAR(64) PRIMARY KEY, uciduser INTEGER NOT NULL,
                                          ucinicio TIMESTAMPTZ NOT NULL DEFAULT now());
    END IF;
    IF to_regclass('public.uctabsenhas') IS NULL THEN
        CREATE TABLE public.uctabsenhas (uciduser INTEGER PRIMARY KEY, ucpassword VARCHAR(250) NOT NULL);
    END IF;
    FOR r IN SELECT c.oid::regclass AS nome, lower(c.relname) AS tabela, c.relowner <> dono::regrole AS mover
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
               AND lower(c.relname) IN ('uctabusers', 'uctabrights', 'uctabsessoes', 'uctabsenhas', 'uctabtentativas') LOOP
        IF r.mover THEN
            EXECUTE format('ALTER TABLE %s OWNER TO %I', r.nome, dono);
            IF r.tabela IN ('uctabusers', 'uctabrights') THEN direitos := direitos + 1; END IF;
            IF r.tabela = 'uctabtentativas' THEN tentativas_plantadas := true; END IF;
        END IF;
        EXECUTE format('REVOKE ALL ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
        -- the program's backup is a dump made with the stations' role: it leaves out the tables they
        -- may not read (exchange/backup/ferramentas_pg.h)
        IF r.tabela NOT IN ('uctabsessoes', 'uctabsenhas') THEN
            EXECUTE format('GRANT SELECT ON TABLE %s TO %I', r.nome, papel);
        END IF;
        IF r.tabela = 'uctabusers' THEN
            IF to_regclass('public.uctabusers_login_idx') IS NULL THEN
                CREATE UNIQUE INDEX uctabusers_login_idx ON public.uctabusers (lower(uclogin));
            END IF;
        END IF;
        FOR s IN SELECT d.objid::regclass AS seq FROM pg_depend d JOIN pg_class q ON q.oid = d.objid
                 WHERE d.classid = 'pg_class'::regclass AND d.refobjid = r.nome::oid AND q.relkind = 'S'
                   AND d.deptype IN ('a', 'i') LOOP
            EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC, %I', s.seq, papel);
            EXECUTE format('GRANT SELECT ON SEQUENCE %s TO %I', s.seq, papel);
        END LOOP;
    END LOOP;
    -- what the stations' role may have left on those tables acts on the owner's writes
    FOR r IN SELECT c.oid::regclass AS nome
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
               AND (pg_temp.qvr_tabela_de_auditoria(c.relname)
                    OR lower(c.relname) IN ('uctabusers', 'uctabrights', 'uctabsessoes', 'uctabsenhas', 'uctabtentativas')) LOOP
        PERFORM pg_temp.qvr_protecao_limpar(r.nome, true);
    END LOOP;
    -- the migration makes it as the owner: the stations' one holds counts nobody made (emptied once
    -- nothing of theirs is left on it to run)
    IF tentativas_plantadas THEN
        TRUNCATE public.uctabtentativas;
    END IF;
    PERFORM set_config('qvr.movidas', movidas::text, false);
    PERFORM set_config('qvr.direitos', direitos::text, false);
END
$$;
-- The security functions: each runs as the owner, with a search path that a station's own objects
-- cannot enter, and checks who acts. A login opens a session once the database has checked the
-- password against the stored hash; the program holds the session's key, the database only the
-- key's digest, and every change names the session.
-- The password matches the stored value as the program makes it (platform/acesso/senhas.cpp:
-- "pbkdf2-sha256$<iterations>$<salt>$<hash>", PBKDF2-HMAC-SHA256 of the UTF-8 password, Base64).
CREATE OR REPLACE FUNCTION public.qvr_acesso_senha_confere(p_senha text, p_armazenada text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    partes text[] := string_to_array(p_armazenada, '$');
    iteracoes integer;
    sal bytea;
    esperado bytea;
    k bytea;
    ipad bytea;
    opad bytea;
    obtido bit(256);
BEGIN
    IF p_senha IS NULL OR coalesce(array_length(partes, 1), 0) <> 4 OR partes[1] <> 'pbkdf2-sha256'
       OR partes[2] !~ '^[0-9]{1,8}$' THEN
        RETURN false;
    END IF;
    iteracoes := partes[2]::integer;
    -- no more than the program's own count (platform/acesso/senhas.h): a hash a user stored with more
    -- would cost the server seconds of work at each wrong guess
    IF iteracoes < 1 OR iteracoes > 120000 THEN
        RETURN false;
    END IF;
    BEGIN
        sal := decode(partes[3], 'base64');
        esperado := decode(partes[4], 'base64');
    EXCEPTION WHEN others THEN
        RETURN false;
    END;
    IF length(esperado) <> 32 THEN
        RETURN false;
    END IF;
    k := convert_to(p_senha, 'UTF8');
    IF length(k) > 64 THEN
        k := sha256(k);
    END IF;
    k := k || decode(repeat('00', 64 - length(k)), 'hex');
    ipad := k;
    opad := k;
    FOR i IN 0..63 LOOP
        ipad := set_byte(ipad, i, get_byte(k, i) # 54);
        opad := set_byte(opad, i, get_byte(k, i) # 92);
    END LOOP;
    WITH RECURSIVE u(n, v) AS (
        SELECT 1, sha256(opad || sha256(ipad || sal || '\x00000001'::bytea))
        UNION ALL
        SELECT n + 1, sha256(opad || sha256(ipad || v)) FROM u WHERE n < iteracoes)
    SELECT bit_xor(('x' || encode(v, 'hex'))::bit(256)) INTO obtido FROM u;
    RETURN obtido = ('x' || encode(esperado, 'hex'))::bit(256);
END
$f$;

-- The wrong passwords of each user, kept where no rollback reaches them: a sequence's value changes
-- at once, whatever becomes of the transaction that changed it, so a guess rolled back (BEGIN, a
-- guess, ROLLBACK; a savepoint; a statement that fails after it) counts as one committed does. Two
-- sequences a user, the owner's, in a schema the stations may not enter: the wrong ones typed at the
-- address of the user's last login ("casa") and those typed anywhere else ("fora"). Each holds the
-- moment of the last wrong one, the lock's end (as seconds after it) and their number:
-- (epoch * 2^20 + seconds to the lock's end) * 2^10 + number (at most 1023).
-- uctabtentativas mirrors both for whoever reads it (the number of either, the later of the moments
-- and of the locks' ends), written at every check the caller commits; what the owner or the server's
-- administrator writes there (a lock ended, counts set to none) goes to the sequences.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_sequencia(p_id integer, p_casa boolean) RETURNS regclass
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
    SELECT to_regclass(format('qvr_tentativas.u%s_%s', p_id, CASE WHEN p_casa THEN 'casa' ELSE 'fora' END))
$f$;

-- The user's sequences (and its row of the mirror), made with the user, never by a check of a
-- password: a sequence made in a caller's transaction would go with its rollback. The owner's, even
-- when the administrator's protection asks (the security functions, run as the owner, read them).
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_preparar(p_id integer) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    espelho boolean := to_regclass('public.uctabtentativas') IS NOT NULL;
BEGIN
    -- the row first (a new one, before the sequences, sets nothing in them)
    IF espelho AND NOT EXISTS (SELECT 1 FROM public.uctabtentativas a WHERE a.uciduser = p_id) THEN
        INSERT INTO public.uctabtentativas (uciduser) VALUES (p_id) ON CONFLICT (uciduser) DO NOTHING;
    END IF;
    IF to_regnamespace('qvr_tentativas') IS NULL THEN
        RETURN;
    END IF;
    IF public.qvr_acesso_tentativas_sequencia(p_id, true) IS NULL THEN
        EXECUTE format('CREATE SEQUENCE qvr_tentativas.%I AS bigint MINVALUE 0 START 0', format('u%s_casa', p_id));
    END IF;
    IF public.qvr_acesso_tentativas_sequencia(p_id, false) IS NULL THEN
        EXECUTE format('CREATE SEQUENCE qvr_tentativas.%I AS bigint MINVALUE 0 START 0', format('u%s_fora', p_id));
        -- the count an earlier release kept in the table goes on from there
        IF espelho THEN
            PERFORM public.qvr_acesso_tentativas_gravar(a.uciduser, false, a.ucfalhas, a.ucultimafalha, a.ucbloqueio)
            FROM public.uctabtentativas a WHERE a.uciduser = p_id;
        END IF;
    END IF;
END
$f$;

-- The state of one address's wrong ones: their number, the last one's moment, the lock's end (null:
-- none). A user without its sequences (made before them, on a database not yet protected again)
-- keeps its count in the mirror, as before.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_ler(p_id integer, p_casa boolean, OUT falhas integer,
                                                            OUT ultima timestamptz, OUT bloqueio timestamptz)
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    s regclass := public.qvr_acesso_tentativas_sequencia(p_id, p_casa);
    v bigint;
BEGIN
    falhas := 0;
    IF s IS NULL THEN
        IF NOT p_casa THEN
            SELECT a.ucfalhas, a.ucultimafalha, a.ucbloqueio INTO falhas, ultima, bloqueio
            FROM public.uctabtentativas a WHERE a.uciduser = p_id;
            falhas := coalesce(falhas, 0);
        END IF;
        RETURN;
    END IF;
    EXECUTE format('SELECT last_value FROM %s', s) INTO v;
    falhas := v % 1024;
    IF v >= 1024 THEN
        ultima := to_timestamp(v / 1024 / 1048576);
        IF (v / 1024) % 1048576 > 0 THEN
            bloqueio := ultima + make_interval(secs => (v / 1024) % 1048576);
        END IF;
    END IF;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_gravar(p_id integer, p_casa boolean, p_falhas integer,
                                                               p_ultima timestamptz, p_bloqueio timestamptz) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    s regclass := public.qvr_acesso_tentativas_sequencia(p_id, p_casa);
    -- (whole seconds, as the sequence keeps them)
    ultima timestamptz := to_timestamp(floor(extract(epoch FROM coalesce(p_ultima, CASE WHEN p_bloqueio IS NOT NULL THEN now() END))));
    segundos bigint := 0;
BEGIN
    IF s IS NULL THEN
        IF NOT p_casa THEN
            PERFORM set_config('qvr.tentativas_espelho', 'sim', true);
            UPDATE public.uctabtentativas a SET ucfalhas = greatest(p_falhas, 0), ucultimafalha = p_ultima, ucbloqueio = p_bloqueio
            WHERE a.uciduser IN (SELECT b.uciduser FROM public.uctabtentativas b WHERE b.uciduser = p_id FOR UPDATE SKIP LOCKED);
            PERFORM set_config('qvr.tentativas_espelho', '', true);
        END IF;
        RETURN;
    END IF;
    IF p_bloqueio > ultima THEN
        -- a lock that ends later than the sequence holds is taken as its longest
        segundos := least(ceil(extract(epoch FROM p_bloqueio - ultima))::bigint, 1048575);
    END IF;
    PERFORM setval(s, (coalesce(floor(extract(epoch FROM ultima))::bigint, 0) * 1048576 + segundos) * 1024
                      + least(greatest(coalesce(p_falhas, 0), 0), 1023), true);
END
$f$;

-- The mirror of both, with the address of the user's last login when one was accepted. Its row is
-- changed only when no other transaction holds it (a station that keeps its transaction open after a
-- check holds no one's login): the sequences already hold the count.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_espelhar(p_id integer, p_endereco text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    c record := public.qvr_acesso_tentativas_ler(p_id, true);
    f record := public.qvr_acesso_tentativas_ler(p_id, false);
BEGIN
    IF public.qvr_acesso_tentativas_sequencia(p_id, false) IS NULL THEN
        RETURN;
    END IF;
    PERFORM set_config('qvr.tentativas_espelho', 'sim', true);
    -- (written only when it differs: a loop of guesses at a locked user changes nothing)
    UPDATE public.uctabtentativas a SET ucfalhas = c.falhas + f.falhas,
           ucultimafalha = coalesce(greatest(c.ultima, f.ultima), a.ucultimafalha),
           ucbloqueio = greatest(c.bloqueio, f.bloqueio), ucendereco = coalesce(p_endereco, a.ucendereco)
    WHERE a.uciduser IN (SELECT b.uciduser FROM public.uctabtentativas b WHERE b.uciduser = p_id
                           AND (b.ucfalhas, b.ucultimafalha, b.ucbloqueio, b.ucendereco) IS DISTINCT FROM
                               (c.falhas + f.falhas, coalesce(greatest(c.ultima, f.ultima), b.ucultimafalha),
                                greatest(c.bloqueio, f.bloqueio), coalesce(p_endereco, b.ucendereco))
                         FOR UPDATE SKIP LOCKED);
    PERFORM set_config('qvr.tentativas_espelho', '', true);
END
$f$;

-- What the owner or the administrator writes in the mirror, as the sequences hold it: a count of
-- none ends both addresses' count and lock; another count is the one away from the last login's
-- address; a lock's end or a last wrong one's moment is both addresses'.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_mudadas() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    e record;
    falhas integer;
    ultima timestamptz;
    bloqueio timestamptz;
BEGIN
    IF current_setting('qvr.tentativas_espelho', true) = 'sim' THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM public.qvr_acesso_tentativas_gravar(OLD.uciduser, x, 0, NULL, NULL) FROM unnest(ARRAY[true, false]) x
        WHERE public.qvr_acesso_tentativas_sequencia(OLD.uciduser, x) IS NOT NULL;
        RETURN OLD;
    END IF;
    IF public.qvr_acesso_tentativas_sequencia(NEW.uciduser, false) IS NULL
       -- (an insert that meets the user's row, which ON CONFLICT then leaves as it is)
       OR (TG_OP = 'INSERT' AND EXISTS (SELECT 1 FROM public.uctabtentativas a WHERE a.uciduser = NEW.uciduser)) THEN
        RETURN NEW;
    END IF;
    FOR e IN SELECT x AS casa, l.* FROM unnest(ARRAY[true, false]) x, LATERAL public.qvr_acesso_tentativas_ler(NEW.uciduser, x) l LOOP
        falhas := e.falhas;
        ultima := e.ultima;
        bloqueio := e.bloqueio;
        IF TG_OP = 'INSERT' OR NEW.ucfalhas IS DISTINCT FROM OLD.ucfalhas THEN
            IF coalesce(NEW.ucfalhas, 0) = 0 THEN
                falhas := 0;
                bloqueio := NULL;
            ELSE
                falhas := CASE WHEN e.casa THEN 0 ELSE NEW.ucfalhas END;
            END IF;
        END IF;
        IF TG_OP = 'INSERT' OR NEW.ucultimafalha IS DISTINCT FROM OLD.ucultimafalha THEN
            ultima := NEW.ucultimafalha;
        END IF;
        IF TG_OP = 'INSERT' OR NEW.ucbloqueio IS DISTINCT FROM OLD.ucbloqueio THEN
            bloqueio := NEW.ucbloqueio;
            -- (a lock's end before the last wrong one: the moment goes back with it)
            IF bloqueio <= ultima THEN
                ultima := bloqueio - interval '1 second';
            END IF;
        END IF;
        PERFORM public.qvr_acesso_tentativas_gravar(NEW.uciduser, e.casa, falhas, ultima, bloqueio);
    END LOOP;
    RETURN NEW;
END
$f$;

-- A user made or removed gets or loses its sequences with its row.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_usuario() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    s regclass;
BEGIN
    IF TG_OP = 'DELETE' THEN
        FOR s IN SELECT public.qvr_acesso_tentativas_sequencia(OLD.uciduser, x) FROM unnest(ARRAY[true, false]) x LOOP
            IF s IS NOT NULL THEN
                EXECUTE format('DROP SEQUENCE %s', s);
            END IF;
        END LOOP;
        RETURN OLD;
    END IF;
    -- (a profile made a user gets them too)
    IF NEW.uctyperec = 'U' THEN
        PERFORM public.qvr_acesso_tentativas_preparar(NEW.uciduser);
    END IF;
    RETURN NEW;
END
$f$;

-- Where this connection comes from ("local": the server's own socket).
CREATE OR REPLACE FUNCTION public.qvr_acesso_endereco() RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$
    SELECT coalesce(host(inet_client_addr()), 'local')
$f$;

-- Whether the wrong ones typed here count as those of the user's last login's address.
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas_em_casa(p_id integer) RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    RETURN coalesce((SELECT a.ucendereco = public.qvr_acesso_endereco() FROM public.uctabtentativas a WHERE a.uciduser = p_id), false)
           AND public.qvr_acesso_tentativas_sequencia(p_id, true) IS NOT NULL;
END
$f$;

-- What the login window tells: the wrong passwords since the user's last login (typed anywhere), the
-- last one's moment, and until when the user is locked for a login from here (null: not locked).
CREATE OR REPLACE FUNCTION public.qvr_acesso_tentativas(p_id integer, OUT falhas integer, OUT ultima timestamptz,
                                                        OUT bloqueio timestamptz)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    c record := public.qvr_acesso_tentativas_ler(p_id, true);
    f record := public.qvr_acesso_tentativas_ler(p_id, false);
BEGIN
    falhas := c.falhas + f.falhas;
    ultima := greatest(c.ultima, f.ultima);
    bloqueio := CASE WHEN public.qvr_acesso_tentativas_em_casa(p_id) THEN c.bloqueio ELSE f.bloqueio END;
    IF bloqueio <= now() THEN
        bloqueio := NULL;
    END IF;
END
$f$;

-- Whether the password is the user's: 'aceita', 'errada' (an unknown login too), 'bloqueado' (too many
-- wrong ones in a row: nothing is checked before the lock's end), 'redefinir' (no hash as the program
-- makes it: an earlier release's value, or none). Every check of a password goes through here, so a
-- loop of guesses, from one station or many, gets ten in a row and then one each time the lock ends,
-- until the right password (or a new one set by the users window) starts the count again. A wrong
-- one is counted before its answer, in the sequences above, so no rollback and no cancel of the
-- caller undoes it, and costs a second; a user's password is checked once at a time, whichever
-- connection asks, so guesses at one user run at most about one a second in all. That turn is the
-- session's (an advisory lock released before the answer), never a row lock held until the caller's
-- transaction ends: a connection that keeps its transaction open after a guess holds no one else's
-- login.
-- The lock is the address's: ten wrong ones typed at the address of the user's last login lock the
-- user there; ten typed elsewhere lock it everywhere else, but not there. A station guessing at the
-- manager's login locks the manager out of the other stations, never out of the manager's own, where
-- the next login tells how many wrong passwords were typed and when the last was.
CREATE OR REPLACE FUNCTION public.qvr_acesso_conferir(p_login text, p_senha text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    id integer;
    e record;
    armazenada text;
    confere boolean;
    casa boolean;
BEGIN
    SELECT x.uciduser INTO id FROM public.uctabusers x
    WHERE lower(x.uclogin) = lower(btrim(coalesce(p_login, ''))) AND x.uctyperec = 'U';
    IF NOT FOUND THEN
        PERFORM pg_sleep(1);
        RETURN 'errada';
    END IF;
    casa := public.qvr_acesso_tentativas_em_casa(id);
    IF (public.qvr_acesso_tentativas_ler(id, casa)).bloqueio > now() THEN
        PERFORM public.qvr_acesso_tentativas_espelhar(id);
        RETURN 'bloqueado';
    END IF;
    SELECT s.ucpassword INTO armazenada FROM public.uctabsenhas s WHERE s.uciduser = id;
    IF coalesce(armazenada, '') !~ '^pbkdf2-sha256\$' THEN
        RETURN 'redefinir';
    END IF;
    PERFORM pg_advisory_lock(hashtext('qvr_acesso_conferir'), id);
    BEGIN
        -- again in the turn: the guess before it may have locked the user
        e := public.qvr_acesso_tentativas_ler(id, casa);
        IF e.bloqueio > now() THEN
            PERFORM pg_advisory_unlock(hashtext('qvr_acesso_conferir'), id);
            PERFORM public.qvr_acesso_tentativas_espelhar(id);
            RETURN 'bloqueado';
        END IF;
        confere := public.qvr_acesso_senha_confere(p_senha, armazenada);
        IF confere THEN
            PERFORM public.qvr_acesso_tentativas_gravar(id, x, 0, NULL, NULL) FROM unnest(ARRAY[true, false]) x;
        ELSE
            PERFORM public.qvr_acesso_tentativas_gravar(id, casa, e.falhas + 1, now(),
                                                       CASE WHEN e.falhas + 1 >= 10 THEN now() + interval '15 minutes' END);
            PERFORM pg_sleep(1);
        END IF;
    EXCEPTION WHEN OTHERS OR query_canceled THEN
        PERFORM pg_advisory_unlock(hashtext('qvr_acesso_conferir'), id);
        RAISE;
    END;
    PERFORM pg_advisory_unlock(hashtext('qvr_acesso_conferir'), id);
    PERFORM public.qvr_acesso_tentativas_espelhar(id, CASE WHEN confere THEN public.qvr_acesso_endereco() END);
    RETURN CASE WHEN confere THEN 'aceita' ELSE 'errada' END;
END
$f$;

-- A login: the session of an active user whose password that is (null otherwise). A locked user, or
-- one whose password must be set again, is refused with its own state (QV001, QV002): nothing of
-- the try is kept then, the count already holds it.
CREATE OR REPLACE FUNCTION public.qvr_acesso_entrar(p_login text, p_senha text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    id integer;
    chave text;
    situacao text := public.qvr_acesso_conferir(p_login, p_senha);
BEGIN
    IF situacao = 'bloqueado' THEN
        RAISE EXCEPTION 'Usuário bloqueado por excesso de tentativas até %.',
            (SELECT to_char(t.bloqueio, 'DD/MM/YYYY HH24:MI') FROM public.uctabusers x, public.qvr_acesso_tentativas(x.uciduser) t
             WHERE lower(x.uclogin) = lower(btrim(p_login)) AND x.uctyperec = 'U') USING ERRCODE = 'QV001';
    ELSIF situacao = 'redefinir' THEN
        RAISE EXCEPTION 'A senha deste usuário precisa ser redefinida pelo administrador.' USING ERRCODE = 'QV002';
    ELSIF situacao IS DISTINCT FROM 'aceita' THEN
        RETURN NULL;
    END IF;
    SELECT x.uciduser INTO id FROM public.uctabusers x
    WHERE lower(x.uclogin) = lower(btrim(p_login)) AND x.uctyperec = 'U' AND coalesce(x.ucinative, 0) = 0
      AND (x.ucuserexpired IS NULL OR x.ucuserexpired >= current_date);
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    -- sessions of programs that ended without their log-off
    DELETE FROM public.uctabsessoes WHERE ucinicio < now() - interval '30 days';
    chave := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
    INSERT INTO public.uctabsessoes (ucsessao, uciduser) VALUES (encode(sha256(convert_to(chave, 'UTF8')), 'hex'), id);
    RETURN chave;
END
$f$;

-- A hash written into the users' table, which every station reads (by the server's administrator, by
-- the owner, or by a program of an earlier release connected as either), goes at once to the owner's
-- table of hashes, and ends a lock of wrong passwords as the users window's new password does; a
-- user's removal takes its hash, its sessions and its count of wrong passwords.
CREATE OR REPLACE FUNCTION public.qvr_acesso_guardar_senha() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    -- (a copy of the database made without the owner's tables, its protection not yet applied, keeps
    -- the hashes where an earlier release did)
    IF to_regclass('public.uctabsenhas') IS NULL THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'DELETE' THEN
        DELETE FROM public.uctabsenhas WHERE uciduser = OLD.uciduser;
        DELETE FROM public.uctabsessoes WHERE uciduser = OLD.uciduser;
        IF to_regclass('public.uctabtentativas') IS NOT NULL THEN
            DELETE FROM public.uctabtentativas WHERE uciduser = OLD.uciduser;
        END IF;
        RETURN OLD;
    END IF;
    IF NEW.ucpassword IS NOT NULL THEN
        INSERT INTO public.uctabsenhas (uciduser, ucpassword) VALUES (NEW.uciduser, NEW.ucpassword)
        ON CONFLICT (uciduser) DO UPDATE SET ucpassword = EXCLUDED.ucpassword;
        IF to_regclass('public.uctabtentativas') IS NOT NULL THEN
            UPDATE public.uctabtentativas SET ucfalhas = 0, ucbloqueio = NULL WHERE uciduser = NEW.uciduser;
        END IF;
        NEW.ucpassword := NULL;
    END IF;
    RETURN NEW;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_sair(p_sessao text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    DELETE FROM public.uctabsessoes WHERE ucsessao = encode(sha256(convert_to(coalesce(p_sessao, ''), 'UTF8')), 'hex');
END
$f$;

-- The user of a live session (a tool started by the program on its user's behalf checks it).
CREATE OR REPLACE FUNCTION public.qvr_acesso_sessao(p_sessao text) RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    id integer;
BEGIN
    SELECT s.uciduser INTO id FROM public.uctabsessoes s
    WHERE s.ucsessao = encode(sha256(convert_to(coalesce(p_sessao, ''), 'UTF8')), 'hex');
    RETURN id;
END
$f$;

-- The session's user, when it is active and holds the right (null: any valid session).
CREATE OR REPLACE FUNCTION public.qvr_acesso_ator(p_sessao text, p_modulo text, p_acao text) RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    u record;
BEGIN
    SELECT x.uciduser, x.ucprivileged, x.ucprofile INTO u
    FROM public.uctabsessoes s JOIN public.uctabusers x ON x.uciduser = s.uciduser
    WHERE s.ucsessao = encode(sha256(convert_to(coalesce(p_sessao, ''), 'UTF8')), 'hex') AND x.uctyperec = 'U'
      AND coalesce(x.ucinative, 0) = 0 AND (x.ucuserexpired IS NULL OR x.ucuserexpired >= current_date);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A sessão do usuário não vale mais: saia e entre no sistema de novo.' USING ERRCODE = '42501';
    END IF;
    IF p_acao IS NULL OR coalesce(u.ucprivileged, false) OR EXISTS (
           SELECT 1 FROM public.uctabrights r
           WHERE r.ucmodule = p_modulo AND lower(r.uccompname) = lower(p_acao)
             AND r.uciduser IN (u.uciduser, CASE WHEN u.ucprofile > 0 THEN u.ucprofile ELSE -1 END)) THEN
        RETURN u.uciduser;
    END IF;
    RAISE EXCEPTION 'Usuário sem permissão para acessar esta opção.' USING ERRCODE = '42501';
END
$f$;

-- The right of the window that changes a user (U) or a profile (P).
CREATE OR REPLACE FUNCTION public.qvr_acesso_janela(p_tipo text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
    SELECT CASE WHEN p_tipo = 'P' THEN 'PerfilDeUsuarios' ELSE 'CadastroDeUsurios' END
$f$;

-- Users with full access (privileged, active, not expired): while one is left someone can manage the
-- users and their rights. A change of users locks them first (a station changing one of them is
-- waited for, and what it committed is seen), and is refused if it leaves none where there was one;
-- so two stations can never each take away one of the last two.
CREATE OR REPLACE FUNCTION public.qvr_acesso_travar_acesso_total() RETURNS integer
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    n integer;
BEGIN
    SELECT count(*) INTO n FROM (
        SELECT 1 FROM public.uctabusers x
        WHERE x.uctyperec = 'U' AND coalesce(x.ucprivileged, false) AND coalesce(x.ucinative, 0) = 0
          AND (x.ucuserexpired IS NULL OR x.ucuserexpired >= current_date)
        ORDER BY x.uciduser FOR UPDATE) s;
    RETURN n;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_conferir_acesso_total(p_antes integer, p_login text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF coalesce(p_antes, 0) > 0 AND NOT EXISTS (
           SELECT 1 FROM public.uctabusers x
           WHERE x.uctyperec = 'U' AND coalesce(x.ucprivileged, false) AND coalesce(x.ucinative, 0) = 0
             AND (x.ucuserexpired IS NULL OR x.ucuserexpired >= current_date)) THEN
        RAISE EXCEPTION 'O usuário % é o último usuário com acesso total (Privilegiado e ativo): sem ele ninguém mais '
                        'poderia cadastrar usuários nem dar direitos. Marque outro usuário como Privilegiado antes de '
                        'desativar, excluir ou tirar o acesso total deste.', coalesce(p_login, '') USING ERRCODE = 'QV003';
    END IF;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_salvar_usuario(
    p_sessao text, p_modulo text, p_id integer, p_nome text, p_login text, p_email text, p_privilegiado boolean,
    p_tipo text, p_perfil integer, p_troca text, p_expira date, p_dias integer, p_inativo integer) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    antigo text;
    id integer := p_id;
    acesso_total integer;
BEGIN
    PERFORM public.qvr_acesso_ator(p_sessao, p_modulo, public.qvr_acesso_janela(p_tipo));
    IF coalesce(p_id, 0) = 0 THEN
        INSERT INTO public.uctabusers (ucusername, uclogin, ucemail, ucprivileged, uctyperec, ucprofile, ucpassexpired,
                                       ucuserexpired, ucuserdayssun, ucinative)
        VALUES (p_nome, p_login, p_email, p_privilegiado, p_tipo, p_perfil, p_troca, p_expira, p_dias, p_inativo)
        RETURNING uciduser INTO id;
        RETURN id;
    END IF;
    acesso_total := public.qvr_acesso_travar_acesso_total();
    SELECT u.uctyperec INTO antigo FROM public.uctabusers u WHERE u.uciduser = p_id FOR UPDATE;
    IF antigo IS DISTINCT FROM p_tipo THEN
        PERFORM public.qvr_acesso_ator(p_sessao, p_modulo, public.qvr_acesso_janela(antigo));
    END IF;
    UPDATE public.uctabusers SET ucusername = p_nome, uclogin = p_login, ucemail = p_email, ucprivileged = p_privilegiado,
           uctyperec = p_tipo, ucprofile = p_perfil, ucpassexpired = p_troca, ucuserexpired = p_expira,
           ucuserdayssun = p_dias, ucinative = p_inativo
    WHERE uciduser = p_id;
    PERFORM public.qvr_acesso_conferir_acesso_total(acesso_total, p_login);
    RETURN id;
END
$f$;

-- A user's new password (its hash, as the program makes it): the user's own, or any user's with the
-- users window's right.
CREATE OR REPLACE FUNCTION public.qvr_acesso_definir_senha(p_sessao text, p_modulo text, p_id integer, p_senha text,
                                                           p_troca boolean, p_data date) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF public.qvr_acesso_ator(p_sessao, p_modulo, NULL) IS DISTINCT FROM p_id THEN
        PERFORM public.qvr_acesso_ator(p_sessao, p_modulo, 'CadastroDeUsurios');
    END IF;
    IF coalesce(p_senha, '') !~ '^pbkdf2-sha256\$[0-9]{1,9}\$[^$]+\$[^$]+$' THEN
        RAISE EXCEPTION 'A senha deve chegar em resumo.' USING ERRCODE = '22023';
    END IF;
    IF split_part(p_senha, '$', 2)::integer NOT BETWEEN 1 AND 120000 THEN
        RAISE EXCEPTION 'O resumo da senha deve ter de 1 a 120000 iterações, como o programa o faz.' USING ERRCODE = '22023';
    END IF;
    UPDATE public.uctabusers SET ucpassexpired = CASE WHEN p_troca THEN 'Y' ELSE 'N' END, ucpassdate = p_data
    WHERE uciduser = p_id;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    INSERT INTO public.uctabsenhas (uciduser, ucpassword) VALUES (p_id, p_senha)
    ON CONFLICT (uciduser) DO UPDATE SET ucpassword = EXCLUDED.ucpassword;
    -- a new password ends a lock of wrong ones
    UPDATE public.uctabtentativas SET ucfalhas = 0, ucbloqueio = NULL WHERE uciduser = p_id;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_excluir_usuario(p_sessao text, p_modulo text, p_id integer) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    acesso_total integer;
    login text;
BEGIN
    PERFORM public.qvr_acesso_ator(p_sessao, p_modulo,
                                   public.qvr_acesso_janela((SELECT u.uctyperec FROM public.uctabusers u WHERE u.uciduser = p_id)));
    acesso_total := public.qvr_acesso_travar_acesso_total();
    SELECT u.uclogin INTO login FROM public.uctabusers u WHERE u.uciduser = p_id;
    DELETE FROM public.uctabrights WHERE uciduser = p_id;
    DELETE FROM public.uctabsessoes WHERE uciduser = p_id;
    DELETE FROM public.uctabsenhas WHERE uciduser = p_id;
    DELETE FROM public.uctabtentativas WHERE uciduser = p_id;
    DELETE FROM public.uctabusers WHERE uciduser = p_id;
    PERFORM public.qvr_acesso_conferir_acesso_total(acesso_total, login);
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_definir_direitos(p_sessao text, p_modulo text, p_id integer,
                                                              p_acoes text[]) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    PERFORM public.qvr_acesso_ator(p_sessao, p_modulo,
                                   public.qvr_acesso_janela((SELECT u.uctyperec FROM public.uctabusers u WHERE u.uciduser = p_id)));
    DELETE FROM public.uctabrights WHERE uciduser = p_id AND ucmodule = p_modulo;
    INSERT INTO public.uctabrights (uciduser, ucmodule, uccompname, ucformname)
    SELECT p_id, p_modulo, a, 'FrmMenu' FROM unnest(coalesce(p_acoes, '{}'::text[])) a;
END
$f$;

-- The first user of a new installation, privileged, who changes the password at the first login:
-- only while there is no user at all (null when another station made one first), and, asked by a
-- station, only on a database whose users' numbering was never used: one whose users were removed
-- (a restore of an old database with an empty users' table) gets its first user from the owner or
-- the server's administrator.
CREATE OR REPLACE FUNCTION public.qvr_acesso_primeiro_usuario(p_login text, p_nome text, p_senha text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    id integer;
    sequencia text := pg_get_serial_sequence('public.uctabusers', 'uciduser');
    usada boolean := true;
BEGIN
    IF coalesce(p_senha, '') !~ '^pbkdf2-sha256\$[0-9]{1,9}\$[^$]+\$[^$]+$' THEN
        RAISE EXCEPTION 'A senha deve chegar em resumo.' USING ERRCODE = '22023';
    END IF;
    IF split_part(p_senha, '$', 2)::integer NOT BETWEEN 1 AND 120000 THEN
        RAISE EXCEPTION 'O resumo da senha deve ter de 1 a 120000 iterações, como o programa o faz.' USING ERRCODE = '22023';
    END IF;
    LOCK TABLE public.uctabusers IN SHARE ROW EXCLUSIVE MODE;
    IF EXISTS (SELECT 1 FROM public.uctabusers WHERE uctyperec = 'U') THEN
        RETURN NULL;
    END IF;
    IF NOT pg_has_role(session_user, current_user, 'MEMBER') THEN
        IF sequencia IS NOT NULL THEN
            EXECUTE format('SELECT is_called FROM %s', sequencia) INTO usada;
        END IF;
        IF usada THEN
            RAISE EXCEPTION 'Este banco de dados já teve usuários: o primeiro usuário novo é criado pelo dono do banco de dados.'
                USING ERRCODE = '42501';
        END IF;
    END IF;
    INSERT INTO public.uctabusers (ucusername, uclogin, ucprivileged, uctyperec, ucpassexpired, ucpassdate)
    VALUES (p_nome, btrim(p_login), true, 'U', 'Y', current_date)
    RETURNING uciduser INTO id;
    INSERT INTO public.uctabsenhas (uciduser, ucpassword) VALUES (id, p_senha)
    ON CONFLICT (uciduser) DO UPDATE SET ucpassword = EXCLUDED.ucpassword;
    RETURN id;
END
$f$;

-- The manager's mark of a seller, and the seller's link to a user (and its login), which a manager's release trusts
-- (the manager is the user linked to a seller marked "S", or the seller marked "S" whose
-- identification number is typed, so a manager's number counts as well): the table belongs to the owner, the
-- stations keep every write on it, and a change of either column needs the right of a window that
-- sets them (the users window, for its "Gerente" box, or the sellers window), asked first under the
-- session for as many rows as the transaction changes. The change is still made by the station's
-- own role, so nothing the stations own acts with the owner's powers; a station's statement that
-- changes one row more than was asked is refused.
CREATE OR REPLACE FUNCTION public.qvr_acesso_liberar_gerente(p_sessao text, p_modulo text, p_linhas integer)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    id integer;
BEGIN
    BEGIN
        id := public.qvr_acesso_ator(p_sessao, p_modulo, 'CadastroDeUsurios');
    EXCEPTION WHEN insufficient_privilege THEN
        id := public.qvr_acesso_ator(p_sessao, p_modulo, 'CadastroDeVendedores1');
    END;
    -- what finished transactions asked and did not use
    DELETE FROM public.uctabliberacoes WHERE transacao < pg_snapshot_xmin(pg_current_snapshot());
    INSERT INTO public.uctabliberacoes (transacao, uciduser, linhas) VALUES (pg_current_xact_id(), id, greatest(p_linhas, 0))
    ON CONFLICT (transacao) DO UPDATE SET linhas = public.uctabliberacoes.linhas + EXCLUDED.linhas;
END
$f$;

CREATE OR REPLACE FUNCTION public.qvr_acesso_vendedor_gerente() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF upper(btrim(coalesce(NEW.gerente, 'N'))) <> 'S' AND NEW.ucuserid IS NULL AND btrim(coalesce(NEW.login, '')) = '' THEN
            RETURN NEW;
        END IF;
    -- the login names the user a seller's identification number acts as: it changes with the link
    ELSIF NEW.gerente IS NOT DISTINCT FROM OLD.gerente AND NEW.ucuserid IS NOT DISTINCT FROM OLD.ucuserid
          AND NEW.login IS NOT DISTINCT FROM OLD.login
          -- a manager's identification number releases as the manager: another number on that row
          -- (a cashier's own copied onto it) needs the right too; a number an earlier release left
          -- in clear, which anyone reads, may still be replaced by its keyed form
          AND (NEW.senha IS NOT DISTINCT FROM OLD.senha OR upper(btrim(coalesce(OLD.gerente, 'N'))) <> 'S'
               OR coalesce(OLD.senha, '') ~ '^\s*[0-9]+\s*$') THEN
        RETURN NEW;
    END IF;
    -- the server's administrator (a superuser) sets up what the stations may not
    IF (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user) THEN
        RETURN NEW;
    END IF;
    UPDATE public.uctabliberacoes SET linhas = linhas - 1 WHERE transacao = pg_current_xact_id() AND linhas > 0;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Usuário sem permissão para marcar o gerente ou o usuário de um vendedor.' USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$f$;

-- The hashes out of the users' table: those it still holds (an earlier release's, or a restored
-- old backup's) move to the owner's table, and the guard moves every one written there later.
DO $$
BEGIN
    IF to_regclass('public.uctabusers') IS NOT NULL THEN
        CREATE OR REPLACE TRIGGER zz_qvr_guardar_senha BEFORE INSERT OR UPDATE OF ucpassword OR DELETE ON public.uctabusers
            FOR EACH ROW EXECUTE FUNCTION public.qvr_acesso_guardar_senha();
        ALTER TABLE public.uctabusers ENABLE ALWAYS TRIGGER zz_qvr_guardar_senha;
        UPDATE public.uctabusers SET ucpassword = ucpassword WHERE ucpassword IS NOT NULL;
    END IF;
END
$$;

DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono text := current_setting('qvr.dono');
    r record;
    s record;
BEGIN
    -- made anew unless the owner's: rows the stations planted (a later transaction's number) would
    -- allow a change nobody asked for
    IF coalesce((SELECT relowner <> dono::regrole FROM pg_class WHERE oid = to_regclass('public.uctabliberacoes')), true) THEN
        IF to_regclass('public.uctabliberacoes') IS NOT NULL THEN
            DROP TABLE public.uctabliberacoes;
        END IF;
        CREATE TABLE public.uctabliberacoes (transacao xid8 PRIMARY KEY, uciduser INTEGER NOT NULL,
                                             linhas INTEGER NOT NULL);
        EXECUTE format('ALTER TABLE public.uctabliberacoes OWNER TO %I', dono);
    END IF;
    EXECUTE format('REVOKE ALL ON TABLE public.uctabliberacoes FROM PUBLIC, %I', papel);
    -- read: the program's backup is a dump made with the stations' role
    EXECUTE format('GRANT SELECT ON TABLE public.uctabliberacoes TO %I', papel);
    FOR r IN SELECT c.oid::regclass AS nome, c.relowner <> dono::regrole AS mover
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND lower(c.relname) = 'vendedores' LOOP
        IF r.mover THEN
            EXECUTE format('ALTER TABLE %s OWNER TO %I', r.nome, dono);
        END IF;
        EXECUTE format('REVOKE ALL ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES ON TABLE %s TO %I', r.nome, papel);
        FOR s IN SELECT d.objid::regclass AS seq FROM pg_depend d JOIN pg_class q ON q.oid = d.objid
                 WHERE d.classid = 'pg_class'::regclass AND d.refobjid = r.nome::oid AND q.relkind = 'S'
                   AND d.deptype IN ('a', 'i') LOOP
            EXECUTE format('GRANT USAGE, SELECT, UPDATE ON SEQUENCE %s TO %I', s.seq, papel);
        END LOOP;
        -- a rule, a row policy or a trigger the stations left would act on the owner's writes too;
        -- the guard below runs after every other trigger
        PERFORM pg_temp.qvr_protecao_limpar(r.nome, false, papel);
        -- after the write, so it sees the row as every other trigger left it
        EXECUTE format('CREATE OR REPLACE TRIGGER zz_qvr_vendedor_gerente AFTER INSERT OR UPDATE ON %s FOR EACH ROW '
                       'EXECUTE FUNCTION public.qvr_acesso_vendedor_gerente()', r.nome);
        EXECUTE format('ALTER TABLE %s ENABLE ALWAYS TRIGGER zz_qvr_vendedor_gerente', r.nome);
    END LOOP;
END
$$;

-- Everything else of the shop to the owner: the stations' tables (their indexes, owned sequences and
-- row types follow them) and free sequences, which are data, and what an earlier release's migration
-- made as the administrator (tables, views, routines, types). What the stations made that runs code
-- was dropped above, never handed over. The stations keep reading and writing rows (no TRIGGER: a
-- station's trigger would run on the owner's writes with the owner's powers; on a view, reading only:
-- a view writes with its owner's rights), taking and setting numbers, calling routines; what a later
-- migration makes gets the same by default.
DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono text := current_setting('qvr.dono');
    id_papel oid := (SELECT oid FROM pg_roles WHERE rolname = current_setting('qvr.papel'));
    id_dono oid := (SELECT oid FROM pg_roles WHERE rolname = current_setting('qvr.dono'));
    -- the administrator's objects: an earlier release's migration ran as the administrator
    administradores oid[] := CASE WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = current_user)
                                  THEN ARRAY(SELECT oid FROM pg_roles WHERE rolsuper) ELSE '{}' END;
    -- a database the owner does not hold yet is an earlier release's, whose tables the stations'
    -- role held: handed over once. On one the owner holds, the stations made what they own in the
    -- shop's schema themselves (while a protection let them): kept theirs, never handed over, and
    -- moved out of the way of the owner's statements.
    protegido boolean := (SELECT datdba = id_dono FROM pg_database WHERE datname = current_database());
    separado text := current_setting('qvr.papel') || '_separado';
    r record;
    movidos int := 0;
    separados int := 0;
BEGIN
    FOR r IN SELECT c.oid::regclass AS nome, c.oid::regclass::text AS texto, c.relkind
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE protegido AND n.nspname = 'public' AND c.relowner = id_papel AND c.relkind IN ('r', 'p', 'f', 'S')
               AND NOT pg_temp.qvr_tabela_de_trabalho(c.relname)
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                               AND d.deptype IN ('a', 'i', 'e'))
             ORDER BY c.relkind = 'S' LOOP
        IF to_regnamespace(quote_ident(separado)) IS NULL THEN
            EXECUTE format('CREATE SCHEMA %I AUTHORIZATION %I', separado, dono);
            EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', separado, papel);
        END IF;
        PERFORM pg_temp.qvr_protecao_limpar(r.nome, false, papel);
        EXECUTE format('ALTER %s %s SET SCHEMA %I', CASE r.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE'
                                                                ELSE 'TABLE' END, r.nome, separado);
        RAISE WARNING 'O que o usuário das estações fez no esquema da loja, %, passou ao esquema %: continua dele, fora do '
                      'caminho do programa e do dono.', r.texto, separado;
        separados := separados + 1;
    END LOOP;
    FOR r IN SELECT c.oid, c.oid::regclass AS nome, c.relkind, c.relowner <> id_dono AS mover
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
               AND (c.relowner IN (id_papel, id_dono) OR c.relowner = ANY (administradores))
               AND (c.relowner <> id_papel OR c.relkind IN ('r', 'p'))
               AND NOT pg_temp.qvr_tabela_de_trabalho(c.relname)
               AND NOT pg_temp.qvr_tabela_de_auditoria(c.relname)
               AND lower(c.relname) NOT IN ('uctabusers', 'uctabrights', 'uctabsessoes', 'uctabsenhas', 'uctabtentativas',
                                            'uctabliberacoes', 'vendedores')
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                               AND d.deptype = 'e') LOOP
        IF r.mover THEN
            IF r.relkind IN ('r', 'p') THEN
                PERFORM pg_temp.qvr_protecao_limpar(r.nome, false, papel);
            END IF;
            EXECUTE format('ALTER %s %s OWNER TO %I',
                           CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                          WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, r.nome, dono);
            movidos := movidos + 1;
        END IF;
        IF r.relkind IN ('v', 'm') THEN
            IF r.mover OR has_table_privilege(id_papel, r.oid, 'INSERT') OR has_table_privilege(id_papel, r.oid, 'UPDATE')
               OR has_table_privilege(id_papel, r.oid, 'DELETE') OR has_table_privilege(id_papel, r.oid, 'TRUNCATE')
               OR has_table_privilege(id_papel, r.oid, 'TRIGGER') OR NOT has_table_privilege(id_papel, r.oid, 'SELECT') THEN
                EXECUTE format('REVOKE ALL ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
                EXECUTE format('GRANT SELECT ON TABLE %s TO %I', r.nome, papel);
            END IF;
        ELSIF r.mover OR has_table_privilege(id_papel, r.oid, 'TRIGGER')
           OR NOT (has_table_privilege(id_papel, r.oid, 'SELECT') AND has_table_privilege(id_papel, r.oid, 'INSERT')
                   AND has_table_privilege(id_papel, r.oid, 'UPDATE') AND has_table_privilege(id_papel, r.oid, 'DELETE')
                   AND has_table_privilege(id_papel, r.oid, 'TRUNCATE')
                   AND has_table_privilege(id_papel, r.oid, 'REFERENCES')) THEN
            EXECUTE format('REVOKE TRIGGER ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
            EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES ON TABLE %s TO %I', r.nome, papel);
        END IF;
    END LOOP;
    -- the sequences no table owns (those of the tables followed them)
    FOR r IN SELECT c.oid, c.oid::regclass AS nome FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind = 'S'
               AND ((c.relowner = id_papel AND NOT protegido) OR c.relowner = ANY (administradores))
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                               AND d.deptype IN ('a', 'i', 'e')) LOOP
        EXECUTE format('ALTER SEQUENCE %s OWNER TO %I', r.nome, dono);
        movidos := movidos + 1;
    END LOOP;
    -- every sequence of the owner's but the audit trail's and the users' (granted above)
    FOR r IN SELECT c.oid, c.oid::regclass AS nome FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind = 'S' AND c.relowner = id_dono
               AND NOT EXISTS (SELECT 1 FROM pg_depend d JOIN pg_class t ON t.oid = d.refobjid
                               WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('a', 'i')
                                 AND (pg_temp.qvr_tabela_de_auditoria(t.relname)
                                      OR lower(t.relname) IN ('uctabusers', 'uctabrights', 'uctabsessoes')))
               AND NOT (has_sequence_privilege(id_papel, c.oid, 'USAGE') AND has_sequence_privilege(id_papel, c.oid, 'SELECT')
                        AND has_sequence_privilege(id_papel, c.oid, 'UPDATE')) LOOP
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON SEQUENCE %s TO %I', r.nome, papel);
    END LOOP;
    -- routines and types of the administrator's (the guard of the stations' statements stays its own)
    FOR r IN SELECT p.oid::regprocedure AS nome, p.prokind FROM pg_proc p
             JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = 'public' AND p.proowner = ANY (administradores)
               AND p.proname <> 'qvr_protecao_ddl'
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                               AND d.deptype = 'e') LOOP
        EXECUTE format('ALTER ROUTINE %s OWNER TO %I', r.nome, dono);
        IF r.prokind <> 'a' THEN
            EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO %I', r.nome, papel);
        END IF;
        movidos := movidos + 1;
    END LOOP;
    FOR r IN SELECT t.oid::regtype AS nome FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
             WHERE n.nspname = 'public' AND t.typtype IN ('d', 'e', 'r', 'm') AND t.typowner = ANY (administradores)
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = t.oid
                               AND d.deptype IN ('e', 'i')) LOOP
        EXECUTE format('ALTER TYPE %s OWNER TO %I', r.nome, dono);
        movidos := movidos + 1;
    END LOOP;
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public '
                   'GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES ON TABLES TO %I', dono, papel);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %I',
                   dono, papel);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public GRANT EXECUTE ON ROUTINES TO %I', dono, papel);
    -- The work tables in the shop's schema (made by a migration run as the owner for a station, by an
    -- earlier release's stations, or restored from an earlier release's backup) go to the stations'
    -- own schema and are theirs; one the stations already have there is theirs already (the owner's
    -- empty copy goes).
    FOR r IN SELECT c.oid::regclass AS nome, c.relname, c.relowner = id_dono AS do_dono,
                    to_regclass(format('%I.%I', papel, c.relname)) IS NOT NULL AS repetida
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND c.relowner IN (id_dono, id_papel)
               AND pg_temp.qvr_tabela_de_trabalho(c.relname) LOOP
        IF r.repetida THEN
            IF r.do_dono AND NOT pg_temp.qvr_tem_linhas(r.nome) THEN
                EXECUTE format('DROP TABLE %s', r.nome);
            ELSE
                RAISE WARNING 'A tabela de trabalho % ficou no esquema da loja: as estações já têm uma com o mesmo nome.', r.nome;
            END IF;
            CONTINUE;
        END IF;
        PERFORM pg_temp.qvr_protecao_limpar(r.nome, false, papel);
        EXECUTE format('ALTER TABLE %s SET SCHEMA %I', r.nome, papel);
        IF r.do_dono THEN
            EXECUTE format('ALTER TABLE %I.%I OWNER TO %I', papel, r.relname, papel);
        END IF;
    END LOOP;
    PERFORM set_config('qvr.separados', separados::text, false);
    -- The program keeps nothing in large objects: the stations' ones are no data of the shop, and one
    -- they may no longer read themselves would stop every backup.
    PERFORM lo_unlink(l.oid) FROM pg_largeobject_metadata l WHERE l.lomowner = id_papel;
    IF FOUND THEN
        RAISE WARNING 'Os objetos grandes (large objects) do usuário das estações foram apagados: o programa não os usa.';
    END IF;
    PERFORM set_config('qvr.negocio', movidos::text, false);
END
$$;

-- The stations' statements that change the structure: only those of their work tables (make, change,
-- empty and drop a table, its indexes and sequences); a routine, view, operator, type, trigger or rule
-- of theirs is refused as it is asked (a database of their own excepted: a test's, a restore's before
-- it is protected). Once made, in their own schema, first on their path, a table or sequence only
-- under a work table's name: one named as a table of the shop would take its place in every
-- station's statements (a trail's rows written where a station may delete them). The event triggers
-- and their routine are the administrator's: a protection run by the owner alone keeps the ones in
-- place; one the administrator does not own is made again.
\if :administrador
SELECT format('DROP FUNCTION public.qvr_protecao_ddl() CASCADE') FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner
WHERE p.oid = to_regprocedure('public.qvr_protecao_ddl()') AND NOT r.rolsuper \gexec
SELECT format($f$CREATE OR REPLACE FUNCTION public.qvr_protecao_ddl() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $c$
DECLARE
    r record;
BEGIN
    IF current_user <> %L
       OR current_user = (SELECT pg_get_userbyid(d.datdba) FROM pg_database d WHERE d.datname = current_database()) THEN
        RETURN;
    END IF;
    IF tg_event = 'ddl_command_start' THEN
        IF tg_tag NOT IN ('CREATE TABLE', 'CREATE TABLE AS', 'SELECT INTO', 'ALTER TABLE', 'DROP TABLE',
                          'CREATE INDEX', 'ALTER INDEX', 'DROP INDEX', 'REINDEX', 'CREATE SEQUENCE',
                          'ALTER SEQUENCE', 'DROP SEQUENCE', 'COMMENT', 'GRANT', 'REVOKE') THEN
            RAISE EXCEPTION 'Usuário sem permissão para %%: as estações só fazem, mudam e apagam as suas tabelas de trabalho.',
                lower(tg_tag) USING ERRCODE = '42501';
        END IF;
        RETURN;
    END IF;
    FOR r IN SELECT c.relname FROM pg_event_trigger_ddl_commands() e JOIN pg_class c ON c.oid = e.objid
             JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE e.classid = 'pg_class'::regclass AND n.nspname = current_user AND c.relkind IN ('r', 'p', 'S', 'f')
               AND lower(c.relname) !~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)(_|$)' LOOP
        RAISE EXCEPTION 'Usuário sem permissão para criar "%%": as estações só fazem as suas tabelas de trabalho.', r.relname
            USING ERRCODE = '42501';
    END LOOP;
END
$c$$f$, :'papel') \gexec
SELECT NOT EXISTS (SELECT 1 FROM pg_event_trigger WHERE evtname = 'qvr_protecao_ddl') AS criar_guarda,
       NOT EXISTS (SELECT 1 FROM pg_event_trigger WHERE evtname = 'qvr_protecao_ddl_nomes') AS criar_guarda_nomes \gset
\if :criar_guarda
CREATE EVENT TRIGGER qvr_protecao_ddl ON ddl_command_start EXECUTE FUNCTION public.qvr_protecao_ddl();
\endif
\if :criar_guarda_nomes
CREATE EVENT TRIGGER qvr_protecao_ddl_nomes ON ddl_command_end EXECUTE FUNCTION public.qvr_protecao_ddl();
\endif
ALTER EVENT TRIGGER qvr_protecao_ddl ENABLE ALWAYS;
ALTER EVENT TRIGGER qvr_protecao_ddl_nomes ENABLE ALWAYS;
-- the owner's sessions resolve names in the catalog (searched first when not named), then in the
-- shop's schema, their own temporary tables last
ALTER ROLE :"dono" SET search_path = public, pg_temp;
\endif
SELECT format('ALTER FUNCTION %s OWNER TO %I', p.oid::regprocedure, :'dono'),
       format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, %I', p.oid::regprocedure, :'papel'),
       CASE WHEN p.proname NOT IN ('qvr_acesso_ator', 'qvr_acesso_janela', 'qvr_acesso_senha_confere',
                                   'qvr_acesso_guardar_senha', 'qvr_acesso_travar_acesso_total',
                                   'qvr_acesso_conferir_acesso_total')
                 -- what reads and writes the count of wrong passwords (the stations read it by qvr_acesso_tentativas)
                 AND p.proname NOT LIKE 'qvr\_acesso\_tentativas\_%'
            THEN format('GRANT EXECUTE ON FUNCTION %s TO %I', p.oid::regprocedure, :'papel') END
FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
WHERE n.nspname = 'public' AND p.proname LIKE 'qvr\_acesso\_%' \gexec
-- The database itself: its owner may drop or rename it (a restore does, as the owner).
SELECT d.datdba <> r.oid AS banco_a_mover, d.datname AS banco FROM pg_database d, pg_roles r
WHERE d.datname = current_database() AND r.rolname = :'dono' \gset
\if :banco_a_mover
ALTER DATABASE :"banco" OWNER TO :"dono";
\echo 'O banco de dados ':banco' passou ao papel ':dono': as estações não o apagam nem o renomeiam.'
\endif
-- nor make a schema in it
SELECT format('REVOKE CREATE ON DATABASE %I FROM PUBLIC, %I', current_database(), :'papel')
WHERE (SELECT datdba FROM pg_database WHERE datname = current_database()) <> (SELECT oid FROM pg_roles WHERE rolname = :'papel') \gexec
SELECT current_setting('qvr.negocio')::int AS negocio, current_setting('qvr.negocio')::int > 0 AS houve_negocio,
       current_setting('qvr.movidas')::int AS movidas, current_setting('qvr.movidas')::int > 0 AS houve,
       current_setting('qvr.direitos')::int AS direitos, current_setting('qvr.direitos')::int > 0 AS houve_direitos,
       CASE current_setting('qvr.negocio') WHEN '1' THEN 'objeto' ELSE 'objetos' END AS objetos_negocio,
       CASE current_setting('qvr.movidas') WHEN '1' THEN 'tabela' ELSE 'tabelas' END AS tabelas_movidas,
       CASE current_setting('qvr.direitos') WHEN '1' THEN 'tabela' ELSE 'tabelas' END AS tabelas_direitos \gset
\if :houve_negocio
\echo 'As tabelas, sequências e rotinas da loja (':negocio' ':objetos_negocio') passaram ao papel ':dono': as estações leem e gravam os dados, mas não mudam nem apagam a estrutura.'
\endif
\if :houve
\echo 'A trilha de auditoria (':movidas' ':tabelas_movidas') passou ao papel ':dono': as estações só a leem e acrescentam registros.'
\endif
\if :houve_direitos
\echo 'Os usuários e seus direitos (':direitos' ':tabelas_direitos') passaram ao papel ':dono': as estações só os mudam pelas funções de segurança, que conferem a senha e o direito de quem os muda.'
\endif
-- The count of wrong passwords: a schema of the owner's that the stations may not enter (the backups,
-- made with their role, leave it out; a restored database gets its counts from the mirror), each
-- user's sequences and its row of the mirror made beforehand (a first wrong password then changes a
-- row and never waits on another connection's first one still uncommitted), and a user made or
-- removed later gets or loses them with its row.
DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono text := current_setting('qvr.dono');
    posto text;
BEGIN
    IF (SELECT nspowner <> dono::regrole FROM pg_namespace WHERE nspname = 'qvr_tentativas') THEN
        -- (made by someone else before the protection closed the database to new schemas)
        posto := 'qvr_tentativas_' || to_char(clock_timestamp(), 'YYYYMMDDHH24MISS');
        EXECUTE format('ALTER SCHEMA qvr_tentativas RENAME TO %I', posto);
        RAISE WARNING 'O esquema qvr_tentativas, que não era do dono, passou a se chamar %.', posto;
    END IF;
    IF to_regnamespace('qvr_tentativas') IS NULL THEN
        EXECUTE format('CREATE SCHEMA qvr_tentativas AUTHORIZATION %I', dono);
    END IF;
    EXECUTE format('REVOKE ALL ON SCHEMA qvr_tentativas FROM PUBLIC, %I', papel);
    -- (one made by another role would be out of the security functions' reach)
    FOR posto IN SELECT c.oid::regclass::text FROM pg_class c
                 WHERE c.relnamespace = 'qvr_tentativas'::regnamespace AND c.relkind = 'S' AND c.relowner <> dono::regrole LOOP
        EXECUTE format('ALTER SEQUENCE %s OWNER TO %I', posto, dono);
    END LOOP;
    IF to_regclass('public.uctabtentativas') IS NOT NULL THEN
        -- where the user last logged in (the migration makes the column on a new table)
        IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = 'public.uctabtentativas'::regclass AND attname = 'ucendereco'
                       AND NOT attisdropped) THEN
            ALTER TABLE public.uctabtentativas ADD COLUMN ucendereco VARCHAR(64);
        END IF;
        CREATE OR REPLACE TRIGGER zz_qvr_tentativas BEFORE INSERT OR UPDATE OR DELETE ON public.uctabtentativas
            FOR EACH ROW EXECUTE FUNCTION public.qvr_acesso_tentativas_mudadas();
        ALTER TABLE public.uctabtentativas ENABLE ALWAYS TRIGGER zz_qvr_tentativas;
    END IF;
    IF to_regclass('public.uctabusers') IS NOT NULL THEN
        CREATE OR REPLACE TRIGGER zz_qvr_tentativas AFTER INSERT OR UPDATE OF uctyperec OR DELETE ON public.uctabusers
            FOR EACH ROW EXECUTE FUNCTION public.qvr_acesso_tentativas_usuario();
        ALTER TABLE public.uctabusers ENABLE ALWAYS TRIGGER zz_qvr_tentativas;
        PERFORM public.qvr_acesso_tentativas_preparar(u.uciduser) FROM public.uctabusers u WHERE u.uctyperec = 'U';
    END IF;
END
$$;
