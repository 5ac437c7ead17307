/*
 * Sets column defaults that the catalog shows as missing or outdated. LerPadroes reads the rules,
 * Lote tests them in file order against the run's catalog and builds the statements, and Pendente
 * and Executar both use that list. A rule can borrow the result of an earlier one, so the order of
 * the records in padroes.txt matters.
 */
#include "schema/passo_padroes.h"

#include "platform/settings.h"
#include "schema/passo_comum.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace esquema {

namespace {

bool ehAjuste(const QString& valor) { return valor.startsWith(QLatin1Char('{')) && valor.endsWith(QLatin1Char('}')); }

}  // namespace

QList<PadraoColuna> LerPadroes(const QString& arquivo)
{
    QList<PadraoColuna> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        if (r.campos.size() < 3 || r.campos.size() > 4)
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("esperados tabela, coluna, padrão e teste"));
        PadraoColuna p;
        p.tabela = r.campo(0);
        p.coluna = r.campo(1);
        p.valor = r.campo(2);
        p.linha = r.linha;
        ExigeIdentificador(p.tabela, true, arquivo, r.linha);
        ExigeIdentificador(p.coluna, false, arquivo, r.linha);
        const QString teste = r.campo(3);
        if (teste.startsWith(QLatin1String("como "))) {
            p.teste = PadraoColuna::Teste::Como;
            p.argumento = teste.mid(5).trimmed();
            bool achou = false;
            // The column named must have an earlier record of the same table that is not itself a
            // "como". This rules out chains and ensures that Lote already holds the result when it
            // gets here.
            for (const PadraoColuna& q : out)
                achou = achou || (q.tabela.compare(p.tabela, Qt::CaseInsensitive) == 0 &&
                                  q.coluna.compare(p.argumento, Qt::CaseInsensitive) == 0 && q.teste != PadraoColuna::Teste::Como);
            if (!achou) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("\"como\" sem um registro anterior de %1").arg(p.argumento));
        } else if (teste.startsWith(QLatin1String("era "))) {
            p.teste = PadraoColuna::Teste::Era;
            // The text after the four characters of "era " is the old default: "era 0" gives 0.
            p.argumento = teste.mid(4).trimmed();
        } else if (!teste.isEmpty()) {
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("teste desconhecido: \"%1\"").arg(teste));
        }
        out << p;
    }
    return out;
}

QString AjusteInstalacaoPadrao(const QString& chave)
{
    return platform::Settings::value(QStringLiteral("Instalacao"), chave).toString().trimmed();
}

PassoPadroes::PassoPadroes(QList<PadraoColuna> padroes, AjusteInstalacao ajuste)
    : padroes_(std::move(padroes)), ajuste_(std::move(ajuste))
{
}

std::shared_ptr<PassoPadroes> PassoPadroes::Carregar(const QString& pasta, AjusteInstalacao ajuste)
{
    return std::make_shared<PassoPadroes>(LerPadroes(QDir(pasta).filePath(QStringLiteral("padroes.txt"))), std::move(ajuste));
}

QString PassoPadroes::valor(const PadraoColuna& p) const
{
    if (!ehAjuste(p.valor)) return p.valor;
    // A setting goes into the statement as a quoted text: only letters and digits are taken.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    // For {LOJA} the key asked is LOJA. A setting of 01 comes back as '01' in quotes, while an
    // empty one, or one such as A-1, gives an empty text and Lote then makes no statement.
    const QString v = ajuste_ ? ajuste_(p.valor.mid(1, p.valor.size() - 2)) : QString();
    return re.match(v).hasMatch() ? QLatin1Char('\'') + v + QLatin1Char('\'') : QString();
}

QStringList PassoPadroes::Lote(const ContextoMigracao& ctx) const
{
    QStringList lote;
    QHash<QString, bool> resultados;  // table.column -> the test held
    for (const PadraoColuna& p : padroes_) {
        const ColunaCatalogo* c = ColunaCatalogada(ctx, p.tabela, p.coluna);
        bool vale = false;
        switch (p.teste) {
        case PadraoColuna::Teste::SemPadrao: vale = c && c->padrao.isEmpty(); break;
        case PadraoColuna::Teste::Era: vale = c && PadraoSemConversao(c->padrao) == p.argumento; break;
        // The column's own default is not looked at. If column a had none, its follower b gets a
        // new default even where it already has one; once a has its default, neither is touched.
        case PadraoColuna::Teste::Como:
            vale = c && resultados.value((p.tabela + QLatin1Char('.') + p.argumento).toLower());
            break;
        }
        // Stored before the value is checked, so a follower can still apply when this column's
        // setting is empty. Keys are lowered to match names whatever their case.
        resultados.insert((p.tabela + QLatin1Char('.') + p.coluna).toLower(), vale);
        const QString v = valor(p);
        // A rule with no usable value is dropped silently and does not make the step pending.
        if (!vale || v.isEmpty()) continue;
        lote << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3 ;").arg(NomeTabelaSql(p.tabela, ctx.estacao), p.coluna, v);
    }
    return lote;
}

bool PassoPadroes::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    const QStringList lote = Lote(ctx);
    if (motivos)
        for (const QString& s : lote) *motivos << QStringLiteral("falta o padrão: %1").arg(s);
    return !lote.isEmpty();
}

void PassoPadroes::Executar(ContextoMigracao& ctx)
{
    const QStringList lote = Lote(ctx);
    // With nothing to set, the catalog is still correct and the second reading is spared.
    if (lote.isEmpty()) return;
    ExecutaLote(ctx, lote);
    // The catalog keeps no method for defaults: it is read again.
    ctx.catalogo = Catalogo::Ler(ctx.db);
}

}  // namespace esquema
