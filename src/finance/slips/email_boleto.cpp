/*
 * Passes the slip component's messages on to the SMTP component and sets that component up from
 * the station's row of parameters. Both texts are kept here because they are set one at a time but
 * handed over together.
 */
#include "finance/slips/email_boleto.h"

#include "shell/funcoes_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Boletos {

void EmailBoletoSmtp::Clear()
{
    Mail.Clear();
    m_html.clear();
    m_texto.clear();
}

void EmailBoletoSmtp::setBody(const QString& html)
{
    m_html = html;
    Mail.SetBody(m_html, m_texto);
}

void EmailBoletoSmtp::setAltBody(const QString& texto)
{
    m_texto = texto;
    // A plain message is its own body.
    Mail.SetBody(m_html.isEmpty() ? m_texto : m_html, m_texto);
}

void EmailBoletoSmtp::AddAttachment(const QString& caminho, const QString& descricao, bool inLine)
{
    (void)inLine;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Anexo não encontrado: \"%1\"").arg(caminho));
    // The whole file is read now, so it need not exist any longer when the message is sent.
    Mail.AddAttachment(f.readAll(), descricao.isEmpty() ? QFileInfo(caminho).fileName() : descricao);
}

void ConfigurarEmailBoleto(EmailBoletoSmtp& servico, QSqlDatabase db, int estacao, const QString& arquivoCA)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :pEst ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":pEst"), estacao}});
    TLinhaParametros linha;
    // A station without a row leaves linha as constructed, and the service is still configured
    // from it.
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) linha.Definir(r.fieldName(i), r.value(i));
    }
    ConfigurarMailSmtp(servico.Mail, linha, arquivoCA);
}

}  // namespace Boletos
