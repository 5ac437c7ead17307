/*
 * Builds the text pieces that the sale prints share. Each block function appends finished lines to
 * the caller's list of writes, so the order of calls is the order on paper. Text is first fitted
 * to its columns, then Ln makes it a line through the cash module's voucher code. Nothing here
 * prints or keeps state between calls.
 */
#include "sales/print/texto_venda.h"

#include "cash/contexto_caixa.h"
#include "shell/charprinter.h"
#include "shell/funcoes_texto.h"

namespace UFuncoesVendas::texto {

const QByteArray kReset("\x1B\x40", 2);
const QByteArray kCorte("\x1B\x6D", 2);
const QByteArray kCorteFim("\x1B\x77", 2);

QString L(const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); }
QString R(const QString& t, int n) { return funcoes::TextoADireita(t, n); }
QString C(const QString& t, int n) { return funcoes::TextoAoCentro(t, n); }
QString Tracos(int n) { return funcoes::Replicate(QStringLiteral("-"), n); }
QString Dinheiro(Currency v) { return v.toStringBR(2, true); }
QString Quantidade(const Decimal& q) { return q.toShortString(QLatin1Char(',')); }
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString Hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

QByteArray Ln(const QString& t) { return UFuncoesCaixa::LinhaComprovante(t); }
QByteArray Branco() { return Ln(QString()); }
void Brancos(Escritas& e, int n)
{
    for (int i = 0; i < n; ++i) e.push_back(Branco());
}

Escritas Inicio(const QString& porta) { return UFuncoesCaixa::InicioComprovante({porta, 0}); }

Empresa Empresa::Ler(QSqlDatabase db)
{
    // All five fields are strings filled by position, so this list must keep the order of the
    // struct; a swap would still compile.
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    return {p.Texto(QStringLiteral("emitente_nomefantasia")), p.Texto(QStringLiteral("emitente_logradouro")),
            p.Texto(QStringLiteral("emitente_numero")), p.Texto(QStringLiteral("emitente_telefone")),
            p.Texto(QStringLiteral("emitente_cnpj"))};
}

void CabecalhoEmpresa(Escritas& e, const Empresa& emp)
{
    e.push_back(Ln(C(emp.fantasia)));
    e.push_back(Ln(C(emp.logradouro + QStringLiteral(",") + emp.numero)));
    e.push_back(Ln(C(emp.telefone)));
}

void Observacoes(Escritas& e, const Registro& venda)
{
    static const char* const obs[] = {"obs1", "obs2", "obs3", "obs4"};
    bool alguma = false;
    // An all-blank set must write nothing, not even the title, so the four notes are tested before
    // the first line goes out.
    for (const char* o : obs) alguma = alguma || !venda.Texto(QString::fromLatin1(o)).trimmed().isEmpty();
    if (!alguma) return;
    e.push_back(Ln(C(QStringLiteral("Observacoes"))));
    e.push_back(Ln(Tracos(48)));
    for (const char* o : obs) {
        const QString t = venda.Texto(QString::fromLatin1(o)).trimmed();
        e.push_back(Ln(L(t.left(48), 48)));
        // A note of 60 characters gives lines of 48 and 12; past 96 the rest is dropped.
        if (t.size() > 48) e.push_back(Ln(L(t.mid(48, 48), 48)));
    }
}

void LinhasParcelas(Escritas& e, const std::vector<Registro>& parcelas, const QDate& hoje, const QString& marca)
{
    int k = 0;
    for (const Registro& p : parcelas) {
        const QDate venc = p.Data(QStringLiteral("vencimento"));
        QString l = R(QString::number(++k) + marca, 6) + QStringLiteral("  ") + L(Data(venc), 12) + QStringLiteral("--->") +
                    R(Dinheiro(p.Moeda(QStringLiteral("valor"))), 16);
        // The mark rests on the due date alone: no payment field is read.
        if (venc == hoje) l += QStringLiteral("(ENTRADA PAGA)");
        e.push_back(Ln(l));
    }
}

QString RotuloOutros(const QString& descricao)
{
    if (descricao == QLatin1String("Outros")) return QStringLiteral("Outros.......: ");
    QString r = descricao;
    // Over 14 characters the text goes back unchanged, without the final space.
    if (r.size() > 14) return r;
    while (r.size() < 13) r += QLatin1Char('.');
    // "Pix" gets ten dots, a colon and a space, 15 in all; a 14-character name has room only for
    // the space.
    if (r.size() < 14) r += QLatin1Char(':');
    return r + QLatin1Char(' ');
}

}  // namespace UFuncoesVendas::texto
