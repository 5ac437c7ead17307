/*
 * Reads a customer's standing in one query and then decides on it without touching the database
 * again. LerSituacaoCliente fills the facts under the desk's policy, using FaceDebito to grade the
 * debt, and AceitaCliente turns facts and policy into a yes or no. AceitaCliente does not look at
 * encontrado, so the caller has to test that first.
 */
#include "sales/drafts/situacao_cliente.h"

#include "platform/pg/pgdireto.h"

namespace orders {

// The grace days count only for atrasado, not for vencido. With 5 days of grace and a due date of
// the 10th, on the 15th the sum is already in vencido but atrasado is false, since 5 > 5 fails; on
// the 16th it turns true.
SituacaoCliente LerSituacaoCliente(QSqlDatabase db, int codigo, const PoliticaCliente& politica, const QDate& hoje)
{
    SituacaoCliente s;
    const auto r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral("SELECT c.nome, c.fantasia, c.pessoa, COALESCE(c.credito, ''), COALESCE(c.spc, ''), EXISTS "
                       "(SELECT 1 FROM receber r WHERE r.codigo_cliente = c.codigo AND r.recebido = 'N' AND "
                       "($2::date - r.vencimento) > $3::integer), (SELECT COALESCE(sum(r.valor), 0) FROM receber r "
                       "WHERE r.codigo_cliente = c.codigo AND r.recebido = 'N' AND r.vencimento < $2::date) FROM "
                       "clientes c WHERE c.codigo = $1::integer AND (NOT $4::boolean OR c.ativo = TRUE)"),
        {QString::number(codigo), hoje.toString(Qt::ISODate), QString::number(politica.diasCarencia),
         politica.somenteAtivos ? QStringLiteral("t") : QStringLiteral("f")});
    if (r.vazio()) return s;
    const auto& l = r.linhas[0];
    const auto txt = [&](size_t i) { return l[i].value_or(QString()); };
    s.encontrado = true;
    s.pessoa = txt(2).trimmed().toUpper();
    if (s.pessoa == QLatin1String("F"))
        s.nome = txt(0);
    else if (s.pessoa == QLatin1String("J"))
        s.nome = txt(1).trimmed().isEmpty() ? txt(0) : txt(1);
    s.irregular = txt(3).trimmed().toUpper() == QLatin1String("N") || txt(4).trimmed().toUpper() == QLatin1String("S");
    s.atrasado = txt(5) == QLatin1String("t");
    s.vencido = Currency::fromString(txt(6));
    s.face = FaceDebito(s.vencido, politica.limites);
    return s;
}

// The thresholds have to rise for the first match to be the right one. With 100, 200, 300 and 400,
// a debt of 150 gives 2, exactly 400 gives 4 and 400.01 gives 0.
int FaceDebito(Currency vencido, const Currency (&limites)[4])
{
    for (int i = 0; i < 4; ++i)
        if (vencido <= limites[i]) return i + 1;
    return 0;
}

bool AceitaCliente(const SituacaoCliente& s, const PoliticaCliente& p, platform::Interlocutor& quem)
{
    const QString pergunta = QStringLiteral("Cliente Com Situação Irregular! Deseja Continuar mesmo Assim?");
    if (p.perguntarIrregular && s.irregular && !quem.pergunta(pergunta)) return false;
    const QString modo = p.bloquear.trimmed().toUpper();
    // An overdue customer gets past this line only when the desk checks for it and the mode is not
    // 'B'. After it 'S' refuses outright, and any other letter asks.
    if (!p.verificarAtraso || modo == QLatin1String("B") || !s.atrasado) return true;
    if (modo == QLatin1String("S")) {
        quem.alerta(QStringLiteral("Cliente com Situação Irregular!"));
        return false;
    }
    return quem.pergunta(pergunta);
}

}  // namespace orders
