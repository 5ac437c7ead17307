/*
 * Turns the tab-separated data files into numbered records, maps table names written with '*' to
 * the tables of one station, and sends groups of statements that succeed or fail together. Names
 * go through NomeTabelaSql for statements and through its lower-case form for catalog lookups.
 * Faults in a data file surface as ErroDefinicao with file and line, and a transaction that cannot
 * be opened or committed as EDatabaseError.
 */
#include "schema/passo_comum.h"

#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace esquema {

QList<RegistroDados> LerRegistros(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDefinicao(arquivo, 0, QStringLiteral("não foi possível ler o arquivo: %1").arg(f.errorString()));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QList<RegistroDados> out;
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas[i];
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        // The '#' counts only in the first column: an indented one starts an ordinary record.
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        RegistroDados r;
        // Empty fields in the middle stay, so later fields keep their positions. Only the empty
        // ones at the end go: "12", "", "NOME", "" leaves three fields.
        r.campos = l.split(QLatin1Char('\t'));
        while (!r.campos.isEmpty() && r.campos.last().trimmed().isEmpty()) r.campos.removeLast();
        for (QString& c : r.campos) c = c.trimmed();
        // Skipped lines are counted too, so the number matches the line an editor shows.
        r.linha = i + 1;
        out << r;
    }
    return out;
}

QString PastaAlteracoes() { return QDir(Definicoes::PastaPadrao()).filePath(QStringLiteral("alteracoes")); }

QString PastaReferencia()
{
    return QDir::cleanPath(QDir(Definicoes::PastaPadrao()).filePath(QStringLiteral("../reference")));
}

QString NomeTabelaSql(const QString& escrita, const QString& estacao)
{
    if (!escrita.endsWith(QLatin1Char('*'))) return escrita;
    // Dropping just the '*' would name a different table, so a missing station number gives an
    // empty name. With station 7, "ITENS*" gives "ITENS7".
    if (estacao.isEmpty()) return QString();
    return escrita.left(escrita.size() - 1) + estacao;
}

// PostgreSQL folds unquoted names to lower case, and the statements write these names unquoted.
QString NomeTabelaBanco(const QString& escrita, const QString& estacao) { return NomeTabelaSql(escrita, estacao).toLower(); }

void ExigeIdentificador(const QString& nome, bool tabela, const QString& arquivo, int linha)
{
    QString n = nome;
    if (tabela && n.endsWith(QLatin1Char('*'))) n.chop(1);
    if (!funcoes::IdentificadorValido(n))
        throw ErroDefinicao(arquivo, linha, QStringLiteral("nome inválido: \"%1\"").arg(nome));
}

const TabelaCatalogo* TabelaCatalogada(const ContextoMigracao& ctx, const QString& escrita)
{
    const QString n = NomeTabelaBanco(escrita, ctx.estacao);
    return n.isEmpty() ? nullptr : ctx.catalogo.tabela(n);
}

const ColunaCatalogo* ColunaCatalogada(const ContextoMigracao& ctx, const QString& escrita, const QString& coluna)
{
    const TabelaCatalogo* t = TabelaCatalogada(ctx, escrita);
    return t ? t->coluna(coluna) : nullptr;
}

bool TipoDifere(const TipoColuna& atual, const TipoColuna& esperado)
{
    // Sizes are compared only between types of the same name. numeric(10,2) against numeric(10,3)
    // differs by its scale, while for integer the name settles it.
    if (atual.nome != esperado.nome) return true;
    if (esperado.nome == QLatin1String("character varying") || esperado.nome == QLatin1String("character"))
        return atual.tamanho != esperado.tamanho;
    if (esperado.nome == QLatin1String("numeric"))
        return atual.precisao != esperado.precisao || atual.escala != esperado.escala;
    return false;
}

QString PadraoSemConversao(const QString& expressao)
{
    // Anchored at the end, so one closing cast goes, with its length and array mark:
    // "'0'::character varying(10)" becomes "'0'". A cast inside a call, as in
    // "nextval('x'::regclass)", stays.
    static const QRegularExpression re(QStringLiteral("::[a-z ]+(\\([0-9, ]*\\))?(\\[\\])?$"));
    QString e = expressao.trimmed();
    e.remove(re);
    return e;
}

void ExecutaLote(ContextoMigracao& ctx, const QStringList& comandos)
{
    if (comandos.isEmpty()) return;
    // One statement is atomic by itself and needs no transaction around it. With two or more, the
    // caller must not hold a transaction open, as PostgreSQL does not nest them.
    if (comandos.size() == 1) {
        ctx.Executar(comandos.first());
        return;
    }
    // Statements are sent one by one inside a transaction of their own: a command text of several
    // statements would be undone as a whole by the server on an error after the first, but the
    // driver reports only the first statement's outcome, so the failure would go unseen.
    if (!ctx.db.transaction()) {
        const QSqlError e = ctx.db.lastError();
        throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
    }
    try {
        for (const QString& c : comandos) ctx.Executar(c);
    } catch (...) {
        ctx.db.rollback();
        throw;
    }
    if (!ctx.db.commit()) {
        // The error is copied before the rollback, which could replace what lastError returns.
        const QSqlError e = ctx.db.lastError();
        ctx.db.rollback();
        throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
    }
}

}  // namespace esquema
