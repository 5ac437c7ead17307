/*
 * Finds the certificate serial of a station for the CT-e status check, asking for one and storing
 * it when the parameter row has none, and sets a serial on a CT-e desk's component. The two steps
 * are separate: the lookup only returns the serial, and the caller passes it to
 * DefinirCertificadoCTe.
 */
#include "invoicing/transport/certificado_transporte.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/gerencia_cte.h"
#include "shell/funcoes_sql.h"

namespace transportdesk {

CertificadoStatus CertificadoDoStatusCTe(QSqlDatabase db, int estacao, std::optional<int> loja,
                                        const std::function<QString()>& escolher,
                                        const std::function<bool(QString& mensagem)>& direito,
                                        const std::function<void(const QString&)>& registrar)
{
    CertificadoStatus r;
    // One filter and one parameter list serve all three statements. Without loja they cover every
    // row of the station.
    QString filtro = QStringLiteral(" WHERE estacao = :pEst");
    funcoes::Parametros p{{QStringLiteral(":pEst"), estacao}};
    if (loja) {
        filtro += QStringLiteral(" AND loja = :wL");
        p.emplace_back(QStringLiteral(":wL"), *loja);
    }
    // COALESCE turns a null serial into an empty text, so an invalid value here means that there
    // is no row.
    const QVariant atual = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(certificado_numserie, '') FROM parametros_nota") + filtro, p, db);
    if (!atual.isValid()) {
        r.mensagem = QStringLiteral("Esta estação (%1) não tem parâmetros fiscais: configure-a em Parâmetros Gerais.").arg(estacao);
        return r;
    }
    r.serie = atual.toString().trimmed();
    if (!r.serie.isEmpty()) return r;
    QString negado;
    // An empty direito means no check is made.
    if (direito && !direito(negado)) {
        r.mensagem = negado.isEmpty() ? kCertificadoSemDireito : negado + QLatin1Char(' ') + kCertificadoSemDireito;
        return r;
    }
    r.perguntado = true;
    const QString serie = escolher ? escolher().trimmed() : QString();
    if (serie.isEmpty()) return r;
    p.emplace_back(QStringLiteral(":pSerie"), serie);
    // stored only where the row still has none (another station's choice is kept)
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET certificado_numserie = :pSerie") + filtro +
                            QStringLiteral(" AND TRIM(COALESCE(certificado_numserie, '')) = ''"),
                        p, db);
    // The last SELECT has no :pSerie, so the list must match its placeholders again.
    p.pop_back();
    // Read back because the UPDATE may have matched nothing. If "1A" was picked but the row
    // meanwhile received "2B", the result is "2B" with alterado false, no message and no log
    // entry.
    r.serie = funcoes::ValorSQL(QStringLiteral("SELECT TRIM(COALESCE(certificado_numserie, '')) FROM parametros_nota") + filtro, p, db)
                  .toString();
    r.alterado = r.serie == serie;
    if (r.alterado) {
        r.mensagem = kCertificadoAlterado;
        if (registrar) registrar(QStringLiteral("Certificado da estação %1 alterado nos parâmetros (série %2)").arg(estacao).arg(serie));
    }
    return r;
}

void DefinirCertificadoCTe(GerenciaTransporte& gerencia, const QString& serie)
{
    if (auto* cte = dynamic_cast<GerenciaCTe*>(&gerencia)) cte->Componente().Configuracoes().Certificados().SetNumeroSerie(serie);
}

}  // namespace transportdesk
