#include "schema/migracao.h"

#include "platform/pg/erro_banco.h"
#include "schema/chaves_exigidas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/sequencias.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <stdexcept>

namespace esquema {

namespace {

const QString kRotuloTabelas = QStringLiteral("Verificando Tabelas...") + QString(40, QLatin1Char(' '));
const QString kRotuloColunas = QStringLiteral("Verificando colunas...");

// Columns that the column pass drops where an older database still has them: at the visit of
// `visita`, after that table's adds, when `tabela` exists and still has the column.
struct Remocao {
    const char* visita;
    const char* tabela;
    const char* coluna;
};
const Remocao kRemocoes[] = {
    {"VENDAS1", "VENDAS1", "valor_credito_gerado"},
    {"TMPVENDAS1_*", "TMPVENDAS1_*", "valor_credito_gerado"},
    {"OS2", "OS2", "CODIGO_SERVICO"},
    {"OS2", "OS2", "NOME_SERVICO"},
    {"OS2", "OS2", "VALOR_SERVICO"},
    {"OS2", "OS2", "ALIQUOTA_SERVICO"},
    {"OS2", "PARAMETROS_PRODUTOS", "USA_TABELA_PRECO"},
    {"OS2", "VENDAS1", "OBS"},
    {"correcao_Nfe", "correcao_Nfe", "nome_arquivo"},
    {"PARAMETROS_NOTA", "PARAMETROS_NOTA", "sat_assinatura"},
    {"PARAMETROS_VENDA", "PARAMETROS_VENDA", "DESCRICAO_OUTROS_VENDA"},
};

bool mesmo(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The table's name as the statements write it: case kept, the station number in place of '*'.
QString nomeSql(const TabelaDef& t, const QString& estacao)
{
    QString n = t.nome;
    if (n.endsWith(QLatin1Char('*'))) {
        n.chop(1);
        n += estacao;
    }
    return n;
}

QString semAsterisco(QString texto, const QString& estacao) { return texto.replace(QLatin1Char('*'), estacao); }

// The words a pass looks for in a column's clause, each compiled once: a migration asks them of
// every column of every table, and compiling one costs far more than matching it.
const QRegularExpression& reNotNull()
{
    static const QRegularExpression re(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& rePrimaryKey()
{
    static const QRegularExpression re(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& reUnique()
{
    static const QRegularExpression re(QStringLiteral("\\bUNIQUE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool temPalavras(const QString& clausula, const QRegularExpression& re) { return re.match(clausula).hasMatch(); }

// What a relation's kind is called in the messages.
QString tipoDoObjeto(const QString& relkind)
{
    switch (relkind.isEmpty() ? char16_t() : relkind.at(0).unicode()) {
    case u'r':
    case u'p': return QStringLiteral("tabela");
    case u'v': return QStringLiteral("visão");
    case u'm': return QStringLiteral("visão materializada");
    case u'i':
    case u'I': return QStringLiteral("índice");
    case u'S': return QStringLiteral("sequência");
    case u'f': return QStringLiteral("tabela externa");
    default: return QStringLiteral("objeto");
    }
}

// A statement of the run that failed on a name something else holds (a table where the run drops or
// makes a view, an object of another owner: what the stations made while they still could, or what
// an earlier protection handed over): which object is in the way and what to do, instead of the
// server's bare text; empty when no object of the statements' names is in the way. Looked up on a
// connection of its own: the run's own may be inside the batch the error undid.
QString objetoNoCaminho(QSqlDatabase db, const QString& sql, const EDatabaseError& erro)
{
    static const QSet<QString> estados{QStringLiteral("42809"), QStringLiteral("42P07"), QStringLiteral("42501"),
                                       QStringLiteral("42710")};
    if (!estados.contains(erro.SqlState())) return {};
    static const QRegularExpression re(
        QStringLiteral("\\b(CREATE\\s+OR\\s+REPLACE|CREATE(?:\\s+UNIQUE)?|DROP|ALTER)\\s+(TABLE|VIEW|MATERIALIZED\\s+VIEW|INDEX|SEQUENCE)"
                       "\\s+(?:IF\\s+(?:NOT\\s+)?EXISTS\\s+)?(?:CONCURRENTLY\\s+)?([A-Za-z_][A-Za-z0-9_$]*(?:\\.[A-Za-z_][A-Za-z0-9_$]*)?)"),
        QRegularExpression::CaseInsensitiveOption);
    struct Nome {
        QString verbo, tipo, nome;
    };
    QList<Nome> nomes;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        nomes << Nome{m.captured(1).simplified().toUpper(), m.captured(2).simplified().toUpper(), m.captured(3).toLower()};
    }
    if (nomes.isEmpty()) return {};
    const QString conexao = QStringLiteral("qvr_migracao_caminho");
    QStringList achados;
    {
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, conexao);
        if (outra.open()) {
            QSqlQuery q(outra);
            q.prepare(QStringLiteral("SELECT n.nspname || '.' || c.relname, c.relkind, pg_get_userbyid(c.relowner), "
                                     "pg_has_role(c.relowner, 'MEMBER'), c.relowner = (SELECT d.datdba FROM pg_database d "
                                     "WHERE d.datname = current_database()) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                     "c.relnamespace WHERE c.oid = to_regclass(:pNome)"));
            QSet<QString> vistos;
            for (const Nome& n : nomes) {
                q.bindValue(QStringLiteral(":pNome"), n.nome);
                if (!q.exec() || !q.next()) continue;
                const QString objeto = q.value(0).toString(), tipo = q.value(1).toString(), dono = q.value(2).toString();
                const bool doDono = q.value(3).toBool();
                // the shop's own object, met by a run that is not its owner (the stations'): nothing is
                // in its way, the run lacks the owner's rights, which the run's message then says
                if (!doDono && q.value(4).toBool()) continue;
                const bool visao = n.tipo == QLatin1String("VIEW"), tabela = n.tipo == QLatin1String("TABLE");
                const bool outroTipo = (visao && tipo != QLatin1String("v")) ||
                                       (tabela && tipo != QLatin1String("r") && tipo != QLatin1String("p")) ||
                                       (n.tipo == QLatin1String("INDEX") && tipo != QLatin1String("i")) ||
                                       (n.tipo == QLatin1String("SEQUENCE") && tipo != QLatin1String("S"));
                // a new name that something holds already, or one the run changes that is of
                // another kind or another owner
                const bool noCaminho = n.verbo.startsWith(QLatin1String("CREATE")) && n.verbo != QLatin1String("CREATE OR REPLACE")
                                           ? true
                                           : outroTipo || !doDono;
                if (!noCaminho || vistos.contains(objeto)) continue;
                vistos.insert(objeto);
                const QString precisa = visao ? QStringLiteral("da visão") : tabela ? QStringLiteral("da tabela")
                                        : n.tipo == QLatin1String("INDEX") ? QStringLiteral("do índice")
                                        : n.tipo == QLatin1String("SEQUENCE") ? QStringLiteral("da sequência")
                                                                               : QStringLiteral("da visão materializada");
                achados << QStringLiteral("o objeto %1 (%2, do usuário %3) está no lugar %4 %5, que a atualização %6")
                               .arg(objeto, tipoDoObjeto(tipo), dono, precisa, n.nome,
                                    n.verbo == QLatin1String("DROP")      ? QStringLiteral("apaga")
                                    : n.verbo == QLatin1String("ALTER")   ? QStringLiteral("muda")
                                                                          : QStringLiteral("cria"));
            }
        }
        outra.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (achados.isEmpty()) return {};
    const QString texto = achados.join(QStringLiteral("; "));
    return QStringLiteral("A atualização da estrutura parou: %1. Renomeie ou apague esse objeto, como o seu dono ou como o "
                          "administrador do servidor (guardando antes os dados que ele tiver), e rode a atualização de novo "
                          "(qvr-migrate). O servidor disse: %2")
        .arg(texto, erro.Message());
}

bool naoNulo(const QString& clausula)
{
    return temPalavras(clausula, reNotNull()) || temPalavras(clausula, rePrimaryKey());
}

QString padraoDe(const QString& clausula)
{
    static const QRegularExpression re(QStringLiteral("\\bDEFAULT\\s+(.+?)(?:\\s+NOT\\s+NULL|\\s+PRIMARY\\s+KEY|\\s+REFERENCES\\b.*)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(clausula);
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList minusculas(const QStringList& l)
{
    QStringList o;
    for (const QString& s : l) o << s.toLower();
    return o;
}

}  // namespace

void Executor::Executar(QSqlDatabase db, const QString& sql) { funcoes::ExecuteSQL(sql, db); }

void ContextoMigracao::Executar(const QString& sql)
{
    ++comandos;
    try {
        executor->Executar(db, sql);
    } catch (const EDatabaseError& e) {
        const QString caminho = objetoNoCaminho(db, sql, e);
        if (caminho.isEmpty()) throw;
        throw EDatabaseError(caminho, e.SqlState());
    }
}

struct Migracao::Impl {
    explicit Impl(ContextoMigracao& c) : ctx(c) {}
    ContextoMigracao& ctx;

    const Definicoes& defs() const { return ctx.definicoes; }

    QString nomeAlvo(const Referencia& r) const
    {
        const TabelaDef* alvo = defs().Tabela(r.tabela);
        return alvo ? ctx.NomeBanco(*alvo) : r.tabela.toLower();
    }

    // The referred table exists with the referred columns under a unique key.
    bool alvoPronto(const Catalogo& cat, const Referencia& r) const
    {
        const TabelaCatalogo* alvo = cat.tabela(nomeAlvo(r));
        if (!alvo) return false;
        const QStringList cols = r.colunasAlvo.isEmpty() ? alvo->chavePrimaria() : r.colunasAlvo;
        if (cols.isEmpty() || cols.size() != r.colunas.size()) return false;
        for (const QString& c : cols)
            if (!alvo->temColuna(c)) return false;
        return alvo->temChaveUnica(cols);
    }

    ChaveCatalogo chaveEstrangeira(const Referencia& r) const
    {
        ChaveCatalogo k;
        k.nome = semAsterisco(r.nome, ctx.estacao).toLower();
        k.colunas = minusculas(r.colunas);
        k.tabelaAlvo = nomeAlvo(r);
        k.colunasAlvo = minusculas(r.colunasAlvo);
        return k;
    }

    bool novaInstalacao() const
    {
        for (const TabelaDef& t : defs().Tabelas())
            if (t.tipo == TipoTabela::Base && ctx.catalogo.temTabela(ctx.NomeBanco(t))) return false;
        return true;
    }

    // CREATE TABLE in final form: every column of the creation statement and of the column pass,
    // the table keys, and the foreign keys whose table and key already exist in `cat`.
    QString criarTabela(const TabelaDef& t, const Catalogo& cat, TabelaCatalogo* resultado) const
    {
        QStringList partes;
        resultado->nome = ctx.NomeBanco(t);
        resultado->colunas.clear();
        resultado->chaves.clear();
        for (const ColunaDef& c : t.colunas) {
            const bool comRef = c.referencia.valida() && alvoPronto(cat, c.referencia);
            partes << c.Definicao(comRef || !c.referencia.valida());
            ColunaCatalogo cc;
            cc.nome = c.nome.toLower();
            cc.tipo = c.tipoFinal;
            cc.naoNulo = naoNulo(c.clausulaSemReferencia);
            cc.padrao = c.tipoFinal.serial ? QStringLiteral("nextval") : padraoDe(c.clausulaSemReferencia);
            cc.posicao = resultado->colunas.size() + 1;
            resultado->colunas << cc;
            if (temPalavras(c.clausulaSemReferencia, rePrimaryKey())) {
                ChaveCatalogo k;
                k.nome = resultado->nome + QStringLiteral("_pkey");
                k.unica = k.primaria = true;
                k.colunas = QStringList{cc.nome};
                resultado->chaves << k;
            } else if (temPalavras(c.clausulaSemReferencia, reUnique())) {
                ChaveCatalogo k;
                k.nome = resultado->nome + QLatin1Char('_') + cc.nome + QStringLiteral("_key");
                k.unica = true;
                k.colunas = QStringList{cc.nome};
                resultado->chaves << k;
            }
            if (comRef) resultado->chaves << chaveEstrangeira(c.referencia);
        }
        for (const ChaveDef& k : t.chaves) {
            if (k.tipo == ChaveDef::Estrangeira) {
                if (!alvoPronto(cat, k.referencia)) continue;
                resultado->chaves << chaveEstrangeira(k.referencia);
            } else {
                ChaveCatalogo kc;
                kc.nome = semAsterisco(k.referencia.nome, ctx.estacao).toLower();
                static const QRegularExpression reNome(QStringLiteral("^CONSTRAINT\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch m = reNome.match(k.texto);
                if (m.hasMatch()) kc.nome = semAsterisco(m.captured(1), ctx.estacao).toLower();
                if (kc.nome.isEmpty()) kc.nome = resultado->nome + (k.tipo == ChaveDef::Primaria ? QStringLiteral("_pkey") : QStringLiteral("_key"));
                kc.unica = true;
                kc.primaria = k.tipo == ChaveDef::Primaria;
                kc.colunas = minusculas(k.colunas);
                resultado->chaves << kc;
            }
            partes << semAsterisco(k.texto, ctx.estacao);
        }
        return QStringLiteral("CREATE TABLE %1 (%2)").arg(nomeSql(t, ctx.estacao), partes.join(QStringLiteral(", ")));
    }

    // The tables of the column pass, in the order it first visits them, then any other table with
    // columns to add.
    QList<const TabelaDef*> visitas() const
    {
        QList<const TabelaDef*> out;
        QSet<const TabelaDef*> vistos;
        for (const QString& n : defs().OrdemColunas())
            if (const TabelaDef* t = defs().Tabela(n); t && !vistos.contains(t)) {
                out << t;
                vistos.insert(t);
            }
        for (const TabelaDef& t : defs().Tabelas()) {
            if (vistos.contains(&t)) continue;
            for (const ColunaDef& c : t.colunas)
                if (c.adicionadaPelaMigracao()) {
                    out << &t;
                    break;
                }
        }
        return out;
    }

    // The reference of a column's add: the one of its add field when it has one, else its own.
    Referencia referenciaAdicao(const ColunaDef& c) const
    {
        if (c.adicao.isEmpty()) return c.referencia;
        static const QRegularExpression re(QStringLiteral("\\bREFERENCES\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\(([^)]*)\\))?"),
                                           QRegularExpression::CaseInsensitiveOption);
        Referencia r;
        const QRegularExpressionMatch m = re.match(c.adicao);
        if (m.hasMatch()) {
            r.tabela = m.captured(1);
            r.colunas = QStringList{c.nome};
            for (const QString& x : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) r.colunasAlvo << x.trimmed();
        }
        return r;
    }

    bool tabelaTemLinhas(const QString& tabela) const
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(tabela), {}, ctx.db).toBool();
    }

    // The ADD COLUMN of a column, and what it adds to the catalog.
    QString adicao(const TabelaDef& t, const ColunaDef& c, ColunaCatalogo* cc, std::optional<ChaveCatalogo>* fk,
                   bool* comChave) const
    {
        const Referencia r = referenciaAdicao(c);
        const bool comRef = r.valida() && alvoPronto(ctx.catalogo, r);
        QString corpo = c.DefinicaoAdicao(comRef || !r.valida());
        const QString tabela = nomeSql(t, ctx.estacao);
        *comChave = false;
        // NOT NULL (or a primary key) without a default cannot be added to a table that has rows:
        // there the column is added without it, and the rows keep a null.
        if (naoNulo(corpo) && padraoDe(corpo).isEmpty() && tabelaTemLinhas(tabela)) {
            static const QRegularExpression re(QStringLiteral("\\s*\\b(NOT\\s+NULL|PRIMARY\\s+KEY)\\b"), QRegularExpression::CaseInsensitiveOption);
            corpo.remove(re);
        }
        cc->nome = c.nome.toLower();
        QString tipoTexto = corpo;
        TipoColuna tipo;
        const QStringList palavras = corpo.simplified().split(QLatin1Char(' '));
        for (int k = palavras.size(); k >= 1; --k)
            if (InterpretaTipo(palavras.mid(0, k).join(QLatin1Char(' ')), &tipo)) break;
        cc->tipo = tipo.nome.isEmpty() ? c.tipoFinal : tipo;
        cc->naoNulo = naoNulo(corpo);
        cc->padrao = cc->tipo.serial ? QStringLiteral("nextval") : padraoDe(corpo);
        *comChave = temPalavras(corpo, rePrimaryKey());
        if (comRef) *fk = chaveEstrangeira(r);
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabela, c.nome, corpo);
    }

    void registrarAdicao(const TabelaDef& t, const ColunaCatalogo& cc, const std::optional<ChaveCatalogo>& fk, bool comChave)
    {
        const QString n = ctx.NomeBanco(t);
        ctx.catalogo.adicionarColuna(n, cc);
        if (fk) ctx.catalogo.adicionarChave(n, *fk);
        if (comChave) {
            ChaveCatalogo k;
            k.nome = n + QStringLiteral("_pkey");
            k.unica = k.primaria = true;
            k.colunas = QStringList{cc.nome};
            ctx.catalogo.adicionarChave(n, k);
        }
    }

    // Adds one column, with what goes with it in the same command.
    void adicionarColuna(const TabelaDef& t, const ColunaDef& c)
    {
        QStringList lote;
        struct Registro {
            const TabelaDef* t;
            ColunaCatalogo cc;
            std::optional<ChaveCatalogo> fk;
            bool chave;
        };
        QList<Registro> registros;
        auto junta = [&](const TabelaDef& tab, const ColunaDef& col) {
            Registro r{&tab, {}, {}, false};
            lote << adicao(tab, col, &r.cc, &r.fk, &r.chave);
            registros << r;
        };
        bool parcelas36 = false;
        if (mesmo(t.nome, "SUBGRUPO") && mesmo(c.nome, "codigo_grupo")) {
            // Adding the group code turns the names of groups and subgroups into codes, in the same
            // command: the product columns it writes are added first when still missing.
            junta(t, c);
            lote << QStringLiteral("update subgrupo s set codigo_grupo = (select min(codigo) from grupo where trim(nome) = trim(s.grupo))");
            const TabelaDef* prod = defs().Tabela(QStringLiteral("PRODUTOS"));
            const TabelaCatalogo* pc = prod ? ctx.catalogo.tabela(ctx.NomeBanco(*prod)) : nullptr;
            if (prod && pc) {
                for (const char* n : {"SUBGRUPO", "CODIGO_GRUPO", "CODIGO_SUBGRUPO"})
                    if (const ColunaDef* pcol = prod->coluna(QString::fromLatin1(n)); pcol && !pc->temColuna(pcol->nome))
                        junta(*prod, *pcol);
                lote << QStringLiteral("update produtos p set codigo_grupo = (select min(codigo) from grupo where trim(nome) = trim(p.grupo))")
                     << QStringLiteral("update produtos p set codigo_subgrupo = (select min(codigo) from subgrupo where trim(nome) = trim(p.subgrupo))")
                     << QStringLiteral("update produtos set grupo = '' where codigo_grupo is null")
                     << QStringLiteral("update produtos set subgrupo = '' where codigo_subgrupo is null");
            }
        } else {
            junta(t, c);
            if (mesmo(t.nome, "PARCELAS") && mesmo(c.nome, "PARC36")) {
                const TabelaCatalogo* tc = ctx.catalogo.tabela(ctx.NomeBanco(t));
                if (tc && tc->temColuna(QStringLiteral("DESCRICAO"))) {
                    lote << QStringLiteral("ALTER TABLE PARCELAS ALTER COLUMN DESCRICAO TYPE VARCHAR (250)");
                    parcelas36 = true;
                }
            }
        }
        ctx.Executar(lote.join(QStringLiteral(";\n")));
        for (const Registro& r : registros) registrarAdicao(*r.t, r.cc, r.fk, r.chave);
        if (parcelas36) {
            TipoColuna v;
            InterpretaTipo(QStringLiteral("VARCHAR(250)"), &v);
            ctx.catalogo.alterarTipo(ctx.NomeBanco(t), QStringLiteral("DESCRICAO"), v);
        }
    }

    const TabelaDef* defRemocao(const char* nome) const { return defs().Tabela(QString::fromLatin1(nome)); }

    QString nomeBancoRemocao(const char* nome) const
    {
        const TabelaDef* t = defRemocao(nome);
        if (t) return ctx.NomeBanco(*t);
        QString n = QString::fromLatin1(nome).toLower();
        if (n.endsWith(QLatin1Char('*'))) n = n.left(n.size() - 1) + ctx.estacao;
        return n;
    }

    bool remocaoPendente(const Remocao& r) const
    {
        const TabelaCatalogo* t = ctx.catalogo.tabela(nomeBancoRemocao(r.tabela));
        return t && t->temColuna(QString::fromLatin1(r.coluna));
    }

    void remocoesDaVisita(const TabelaDef& visita)
    {
        for (const Remocao& r : kRemocoes) {
            if (!mesmo(visita.nome, r.visita) || !remocaoPendente(r)) continue;
            QString tabela = QString::fromLatin1(r.tabela);
            if (tabela.endsWith(QLatin1Char('*'))) tabela = tabela.left(tabela.size() - 1) + ctx.estacao;
            ctx.Executar(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabela, QString::fromLatin1(r.coluna)));
            ctx.catalogo.removerColuna(nomeBancoRemocao(r.tabela), QString::fromLatin1(r.coluna));
        }
    }

    // The keys the definitions give (the tables the migration creates or that a new installation
    // gets; of the work tables the screens make, audit copies and older tables, none), compared with
    // the catalog as the restore compares a backup's.
    std::optional<QList<ChaveExigida>> chaves_;
    const QList<ChaveExigida>& chaves()
    {
        if (!chaves_) chaves_ = ChavesExigidas(defs(), ctx.estacao);
        return *chaves_;
    }
    // A key the stored rows keep out waits for them to be corrected: it does not keep the schema
    // behind, or every start would migrate again and fail. The check hands it to its caller, to
    // tell once the schema's lock is free; the run tells it at its end.
    QStringList impedidas;
    // Tables this run made: empty, nothing in them keeps a key out.
    QSet<QString> criadas;
    bool podeSerFeita(const ChaveExigida& k)
    {
        if (criadas.contains(k.tabela)) return true;
        QStringList linhas;
        try {
            linhas = LinhasQueImpedem(ctx.db, k);
        } catch (const std::exception&) {
            return true;  // the rows this role cannot read: the statement that makes it will say why not
        }
        if (linhas.isEmpty()) return true;
        const QString m = MensagemChaveImpedida(k, linhas);
        if (!impedidas.contains(m)) impedidas << m;
        return false;
    }

    // The foreign keys of the definitions that the database lacks and could have now.
    QList<ChaveExigida> referenciasPendentes()
    {
        QList<ChaveExigida> out;
        for (const ChaveExigida& k : ChavesAusentes(ctx.catalogo, chaves()))
            if (k.tipo == ChaveExigida::Tipo::Estrangeira && alvoPronto(ctx.catalogo, k.referencia) && podeSerFeita(k)) out << k;
        return out;
    }

    // The primary and unique keys of the definitions that the database lost (or never had) and
    // could have now. A table with another primary key is the key step's (a key with the store in
    // place of an older one).
    QList<ChaveExigida> chavesPendentes()
    {
        QList<ChaveExigida> out;
        for (const ChaveExigida& k : ChavesAusentes(ctx.catalogo, chaves())) {
            if (k.tipo == ChaveExigida::Tipo::Estrangeira) continue;
            const TabelaCatalogo* t = ctx.catalogo.tabela(k.tabela);
            if (k.tipo == ChaveExigida::Tipo::Primaria && t && !t->chavePrimaria().isEmpty()) continue;
            if (podeSerFeita(k)) out << k;
        }
        return out;
    }

    // The audit copy of a table ("tab_<table>_audit"): the table's columns, then the audit's own.
    // The migration makes it, so that no station needs to change the structure to audit a row.
    static QString origemAuditoria(const TabelaDef& t)
    {
        const QString n = t.nome.toLower();
        if (!n.startsWith(QLatin1String("tab_")) || !n.endsWith(QLatin1String("_audit")) || n.size() <= 10) return {};
        return n.mid(4, n.size() - 10);
    }

    QList<const TabelaDef*> auditoriasFaltantes() const
    {
        QList<const TabelaDef*> out;
        for (const TabelaDef& t : defs().Tabelas()) {
            if (t.tipo != TipoTabela::Auditoria) continue;
            const QString origem = origemAuditoria(t);
            if (!origem.isEmpty() && ctx.catalogo.temTabela(origem) && !ctx.catalogo.temTabela(ctx.NomeBanco(t))) out << &t;
        }
        return out;
    }

    bool funcaoSequenciasPendente() const
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT prosrc FROM pg_proc WHERE oid = to_regprocedure('fncatualizasequecias()')"),
                                 {}, ctx.db)
                   .toString() != CorpoFuncaoSequencias();
    }

    QStringList objetosPendentes() const
    {
        QStringList d;
        for (const TabelaDef* t : auditoriasFaltantes())
            d << QStringLiteral("tabela de auditoria %1 não existe").arg(ctx.NomeBanco(*t));
        if (funcaoSequenciasPendente()) d << QStringLiteral("função FNCAtualizaSequecias desatualizada");
        return d;
    }

    void criarObjetos()
    {
        for (const TabelaDef* t : auditoriasFaltantes()) {
            const QString copia = ctx.NomeBanco(*t);
            const TabelaCatalogo* origem = ctx.catalogo.tabela(origemAuditoria(*t));
            QStringList colunas;
            for (const ColunaDef& c : t->colunas)
                if (!origem || !origem->temColuna(c.nome)) colunas << QStringLiteral("ADD COLUMN ") + c.Definicao(false);
            // only added to: whoever the schema's defaults let write it loses every change but INSERT
            ctx.Executar(QStringLiteral("CREATE TABLE %1 AS (SELECT * FROM %2 WHERE 1 = -1);\n"
                                        "%3"
                                        "DO $auditoria$ DECLARE g record; BEGIN\n"
                                        "  FOR g IN SELECT DISTINCT a.grantee FROM pg_class c, aclexplode(c.relacl) a\n"
                                        "           WHERE c.oid = '%1'::regclass AND a.grantee <> c.relowner LOOP\n"
                                        "    EXECUTE format('REVOKE UPDATE, DELETE, TRUNCATE ON TABLE %1 FROM %s',\n"
                                        "                   CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END);\n"
                                        "  END LOOP;\n"
                                        "END $auditoria$")
                             .arg(copia, origemAuditoria(*t),
                                  colunas.isEmpty() ? QString()
                                                    : QStringLiteral("ALTER TABLE %1 %2;\n").arg(copia, colunas.join(QStringLiteral(", ")))));
            TabelaCatalogo tc;
            tc.nome = copia;
            ctx.catalogo.adicionarTabela(tc);
        }
        if (funcaoSequenciasPendente()) ctx.Executar(SqlFuncaoSequencias());
    }

    QStringList diferencas(QList<const EtapaMigracao*> etapas)
    {
        QStringList d;
        const bool nova = novaInstalacao();
        if (nova) d << QStringLiteral("nenhuma tabela base: instalação nova");
        for (const QString& n : defs().OrdemCriacao()) {
            const TabelaDef* t = defs().Tabela(n);
            if (t && (t->tipo == TipoTabela::Criada || t->tipo == TipoTabela::Estacao) && !ctx.catalogo.temTabela(ctx.NomeBanco(*t)))
                d << QStringLiteral("tabela %1 não existe").arg(nomeSql(*t, ctx.estacao));
        }
        for (const TabelaDef* t : visitas()) {
            const TabelaCatalogo* tc = ctx.catalogo.tabela(ctx.NomeBanco(*t));
            if (!tc) continue;
            for (const ColunaDef& c : t->colunas)
                if (c.adicionadaPelaMigracao() && !tc->temColuna(c.nome))
                    d << QStringLiteral("coluna %1.%2 não existe").arg(nomeSql(*t, ctx.estacao), c.nome);
        }
        for (const Remocao& r : kRemocoes)
            if (remocaoPendente(r))
                d << QStringLiteral("coluna obsoleta %1.%2").arg(nomeBancoRemocao(r.tabela), QString::fromLatin1(r.coluna));
        for (const ChaveExigida& k : chavesPendentes()) d << QStringLiteral("%1 não existe").arg(k.Descricao());
        for (const ChaveExigida& k : referenciasPendentes())
            d << QStringLiteral("referência %1 (%2) a %3 não existe")
                     .arg(k.tabelaSql, k.referencia.colunas.join(QStringLiteral(", ")), k.referencia.tabela);
        d << objetosPendentes();
        Q_UNUSED(etapas);
        return d;
    }
};

Migracao::Migracao(const Definicoes& definicoes, QSqlDatabase db, const QString& estacao)
    : ctx_(definicoes, db, funcoes::NormalizaEstacao(estacao)), impl_(std::make_unique<Impl>(ctx_))
{
    if (ctx_.estacao.isEmpty())
        throw std::invalid_argument(funcoes::MensagemEstacaoInvalida(estacao).toStdString());
    const QStringList problemas = definicoes.Problemas();
    if (!problemas.isEmpty())
        throw ErroDefinicao(QStringLiteral("data/schema"), 0, problemas.join(QStringLiteral("; ")));
    ctx_.progresso = &semTela_;
    ctx_.executor = &executorPadrao_;
    ctx_.alerta = [](const QString&) {};
}

Migracao::~Migracao() = default;

void Migracao::DefinirProgresso(Progresso* p) { ctx_.progresso = p ? p : &semTela_; }
void Migracao::DefinirExecutor(Executor* e) { ctx_.executor = e ? e : &executorPadrao_; }
void Migracao::DefinirAlerta(std::function<void(const QString&)> alerta)
{
    ctx_.alerta = alerta ? std::move(alerta) : [](const QString&) {};
}

QStringList Migracao::diferencas(bool comEtapas)
{
    QStringList d = impl_->diferencas({});
    if (!comEtapas) return d;
    for (const auto& e : {etapas.alterarTipoColunas, etapas.inserindoDadosNasTabelas, etapas.apagaColunasObsoletas,
                          etapas.criaConstraint, etapas.atualizarDadosNasTabelas, etapas.adicionaValorDefault,
                          etapas.renomearColuna, etapas.criaEspelhos, etapas.criaIndices, etapas.criaPalavras}) {
        QStringList motivos;
        if (e && e->Pendente(ctx_, &motivos)) d << (motivos.isEmpty() ? QStringList{QStringLiteral("uma etapa da atualização tem trabalho pendente")} : motivos);
    }
    return d;
}

Verificacao Migracao::Verificar()
{
    ctx_.catalogo = Catalogo::Ler(ctx_.db);
    // Every start: the group column of the sale payment forms under its current name.
    if (const TabelaCatalogo* t = ctx_.catalogo.tabela(QStringLiteral("vendas_formas_pagamentos"));
        t && t->temColuna(QStringLiteral("id_group_forma_pagamento")) && !t->temColuna(QStringLiteral("id_grupo_forma_pagamento"))) {
        ctx_.Executar(QStringLiteral("ALTER TABLE vendas_formas_pagamentos RENAME COLUMN id_group_forma_pagamento TO id_grupo_forma_pagamento;"));
        ctx_.catalogo.renomearColuna(QStringLiteral("vendas_formas_pagamentos"), QStringLiteral("id_group_forma_pagamento"),
                                     QStringLiteral("id_grupo_forma_pagamento"));
    }
    // Every start: a sale-services work table whose SITUACAO is not INTEGER loses it; the column
    // pass adds it again as INTEGER DEFAULT 1.
    const QString tmp6 = QStringLiteral("tmpvendas6_") + ctx_.estacao;
    if (const TabelaCatalogo* t = ctx_.catalogo.tabela(tmp6)) {
        const ColunaCatalogo* c = t->coluna(QStringLiteral("situacao"));
        if (c && c->tipo.nome != QLatin1String("integer")) {
            ctx_.Executar(QStringLiteral("ALTER TABLE TMPVENDAS6_%1 DROP COLUMN SITUACAO;").arg(ctx_.estacao));
            ctx_.catalogo.removerColuna(tmp6, QStringLiteral("situacao"));
        }
    }
    // Every start: each sequence hands out numbers past the rows already there (rows written with their
    // own keys, a restored copy). The function reports what it could not move and never raises; when it is
    // missing or out of date the run below makes it and calls it.
    if (!impl_->funcaoSequenciasPendente()) {
        try {
            ArrumarSequencias(ctx_.db);
        } catch (const std::exception&) {
        }
    }
    Verificacao v;
    v.diferencas = diferencas(true);
    v.atrasado = !v.diferencas.isEmpty();
    v.chavesImpedidas = impl_->impedidas;
    return v;
}

void Migracao::CriandoTabelas()
{
    Progresso& tela = ctx_.Tela();
    tela.Barra(0, 100, 0);
    tela.Rotulo(kRotuloTabelas);

    // A new installation gets the base tables from the same definitions, all in one command, so
    // that a database holds either none or all of them.
    if (impl_->novaInstalacao()) {
        Catalogo cat = ctx_.catalogo;
        QStringList lote;
        for (const TabelaDef& t : ctx_.definicoes.Tabelas()) {
            if (t.tipo != TipoTabela::Base) continue;
            TabelaCatalogo tc;
            lote << impl_->criarTabela(t, cat, &tc);
            cat.adicionarTabela(tc);
        }
        if (!lote.isEmpty()) {
            ctx_.Executar(lote.join(QStringLiteral(";\n")));
            ctx_.catalogo = cat;
            for (const TabelaDef& t : ctx_.definicoes.Tabelas())
                if (t.tipo == TipoTabela::Base) impl_->criadas.insert(ctx_.NomeBanco(t));
        }
    }

    const QStringList& ordem = ctx_.definicoes.OrdemCriacao();
    int marcas = 0;
    for (int i = 0; i < ordem.size(); ++i) {
        const int alvo = (i + 1) * 94 / int(ordem.size());
        for (; marcas < alvo; ++marcas) tela.Avancar();
        const TabelaDef* t = ctx_.definicoes.Tabela(ordem[i]);
        if (!t || (t->tipo != TipoTabela::Criada && t->tipo != TipoTabela::Estacao)) continue;
        if (ctx_.catalogo.temTabela(ctx_.NomeBanco(*t))) continue;
        TabelaCatalogo tc;
        QString sql = impl_->criarTabela(*t, ctx_.catalogo, &tc);
        if (mesmo(t->nome, "ORCAMENTOS2") || mesmo(t->nome, "ORCAMENTOS3"))
            sql += QStringLiteral(";\nCREATE INDEX %1_NUMERO ON %1(NUMERO)").arg(t->nome.toUpper());
        ctx_.Executar(sql);
        ctx_.catalogo.adicionarTabela(tc);
        impl_->criadas.insert(tc.nome);
    }
}

void Migracao::CriandoColunas()
{
    Progresso& tela = ctx_.Tela();
    tela.Rotulo(kRotuloColunas);
    const QList<const TabelaDef*> visitas = impl_->visitas();
    int marcas = 0;
    for (int i = 0; i < visitas.size(); ++i) {
        const int alvo = (i + 1) * 15 / int(visitas.size());
        for (; marcas < alvo; ++marcas) tela.Avancar();
        const TabelaDef& t = *visitas[i];
        if (ctx_.catalogo.temTabela(ctx_.NomeBanco(t))) {
            const bool log = mesmo(t.nome, "LOG");
            for (const ColunaDef& c : t.colunas) {
                if (!c.adicionadaPelaMigracao()) continue;
                const TabelaCatalogo* tc = ctx_.catalogo.tabela(ctx_.NomeBanco(t));
                if (!tc || tc->temColuna(c.nome)) continue;
                if (!log) {
                    impl_->adicionarColuna(t, c);
                    continue;
                }
                // The columns of LOG have their own error trap: the pass warns and goes on.
                try {
                    impl_->adicionarColuna(t, c);
                } catch (const EDatabaseError&) {
                    ctx_.alerta(QStringLiteral("Erro ao Criar Coluna na Tabela LOG"));
                    break;
                }
            }
        }
        impl_->remocoesDaVisita(t);
    }
    CriandoReferencias();
}

void Migracao::CriandoReferencias()
{
    for (const ChaveExigida& k : impl_->referenciasPendentes()) {
        // Made once each: a second definition of the same key finds it in the catalog.
        const TabelaCatalogo* tc = ctx_.catalogo.tabela(k.tabela);
        if (!tc || tc->temEstrangeira(k.colunas, k.tabelaAlvo)) continue;
        ctx_.Executar(QStringLiteral("ALTER TABLE %1 ADD %2").arg(k.tabelaSql, k.Clausula()));
        ctx_.catalogo.adicionarChave(k.tabela, impl_->chaveEstrangeira(k.referencia));
    }
}

void Migracao::CriandoChaves()
{
    for (const ChaveExigida& k : impl_->chavesPendentes()) {
        ctx_.Executar(QStringLiteral("ALTER TABLE %1 ADD %2").arg(k.tabelaSql, k.Clausula()));
        ChaveCatalogo c;
        c.nome = k.nome.isEmpty() ? k.tabela + (k.tipo == ChaveExigida::Tipo::Primaria ? QStringLiteral("_pkey") : QStringLiteral("_key"))
                                  : k.nome.toLower();
        c.unica = true;
        c.primaria = k.tipo == ChaveExigida::Tipo::Primaria;
        c.colunas = k.colunas;
        ctx_.catalogo.adicionarChave(k.tabela, c);
    }
}

void Migracao::Executar()
{
    if (ctx_.catalogo.nomesTabelas().isEmpty()) ctx_.catalogo = Catalogo::Ler(ctx_.db);
    CriandoTabelas();
    CriandoColunas();
    etapas.alterarTipoColunas->Executar(ctx_);
    etapas.inserindoDadosNasTabelas->Executar(ctx_);
    etapas.apagaColunasObsoletas->Executar(ctx_);
    etapas.criaConstraint->Executar(ctx_);
    // The keys a database lost, then the references that waited for them or for the key step (a
    // reference to NOTA1 (NUMERO, LOJA)).
    CriandoChaves();
    CriandoReferencias();
    etapas.atualizarDadosNasTabelas->Executar(ctx_);
    etapas.adicionaValorDefault->Executar(ctx_);
    etapas.renomearColuna->Executar(ctx_);
    // the copies are filled before their indexes are built over them
    etapas.criaEspelhos->Executar(ctx_);
    etapas.criaIndices->Executar(ctx_);
    // the late-word search's objects over the filled copy, its buckets taken again when they drifted
    etapas.criaPalavras->Executar(ctx_);
    impl_->criarObjetos();
    if (!impl_->funcaoSequenciasPendente()) ArrumarSequencias(ctx_.db);

    // What the run could not bring in line would make every start migrate again.
    ctx_.catalogo = Catalogo::Ler(ctx_.db);
    const QStringList resta = diferencas(true);
    for (const QString& m : impl_->impedidas) ctx_.alerta(m);
    if (!resta.isEmpty()) {
        QStringList primeiras = resta.mid(0, 8);
        if (resta.size() > 8) primeiras << QStringLiteral("e mais %1").arg(resta.size() - 8);
        throw Exception(QStringLiteral("A estrutura continua desatualizada depois da atualização: %1").arg(primeiras.join(QStringLiteral("; "))));
    }
}

TravaEsquema::TravaEsquema(QSqlDatabase db) : db_(db)
{
    funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_lock(:wChave)"), {{QStringLiteral(":wChave"), kChave}}, db_);
    presa_ = true;
}

TravaEsquema::~TravaEsquema()
{
    try {
        Liberar();
    } catch (...) {
    }
}

void TravaEsquema::Liberar()
{
    if (!presa_) return;
    presa_ = false;
    if (db_.isOpen())
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_unlock(:wChave)"), {{QStringLiteral(":wChave"), kChave}}, db_);
}

QString MensagemErroMigracao(const QString& erro, const QString& usuario)
{
    QString m = QStringLiteral("Ocorreu um erro no momento de atualizar a estrutura de dados, se o erro persistir entre em "
                               "contato com o suporte.") +
                QLatin1Char('\r') + QStringLiteral("Erro: ") + erro;
    // The shop's tables belong to the owner role (scripts/protecao-loja.sql): the stations' role
    // reads and writes their rows but cannot change their structure, and the migration is the owner's.
    if (erro.contains(QLatin1String("must be owner of")) || erro.contains(QLatin1String("deve ser o dono")) ||
        erro.contains(QLatin1String("permission denied")) || erro.contains(QLatin1String("permissão negada"))) {
        QString dono = usuario.trimmed();
        if (dono.isEmpty()) dono = QStringLiteral("<usuário>");
        if (!dono.endsWith(QLatin1String("_dono"))) dono += QStringLiteral("_dono");
        m += QLatin1Char('\r') +
             QStringLiteral("Esta atualização muda a estrutura das tabelas da loja, que pertencem ao dono do banco de dados, "
                            "e não pode ser feita pelo usuário das estações: rode o qvr-migrate conectado como o dono "
                            "(-ub %1; na instalação local, a senha está no arquivo pg-dono da pasta do banco de dados "
                            "local, que só a conta dele lê) e, depois dele, scripts/protecao-loja.sql.")
                 .arg(dono);
    }
    return m;
}

QString TextoDoErro(const std::exception& e)
{
    if (const auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
    return QString::fromUtf8(e.what());
}

}  // namespace esquema
