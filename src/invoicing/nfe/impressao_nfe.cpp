// The desk's prints of the selected notes (through the component's print, the DANFE hand-off) and
// their XML export. Errors of the print are given back to be shown.

#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/gravacao_inteira.h"
#include "invoicing/nfe/transmissao_nfe.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QRegularExpression>

namespace nfedesk {

int TransmissaoNFe::CarregarAutorizadas(const std::vector<int>& numeros)
{
    m_nfe.NotasFiscais().Clear();
    for (int numero : numeros) {
        const NotaLida nota = Ler(numero);
        const QByteArray xml = nota.numero ? XmlAutorizado(nota) : QByteArray();
        const int antes = m_nfe.NotasFiscais().Count();
        if (xml.isEmpty() || !m_nfe.NotasFiscais().LoadFromString(xml) || m_nfe.NotasFiscais().Count() != antes + 1) {
            m_nfe.NotasFiscais().Clear();
            return numero;
        }
    }
    return 0;
}

// The selected note the PDF cannot be saved from says what it lacks: the PDF is the authorised
// note's, so a note never generated must be generated and sent first, one generated sent first.
QString TransmissaoNFe::SemPdfSemAutorizacao(int numero)
{
    const NotaLida nota = Ler(numero);
    if (nota.numero == 0) return QStringLiteral("Nota %1 não encontrada.").arg(numero);
    if (nota.situacao == Situacao::EmDigitacao || (nota.status.trimmed().isEmpty() && nota.arquivoGerado.trimmed().isEmpty()
                                                   && nota.nomeArquivo.trimmed().isEmpty()))
        return kPdfNotaNuncaGerada.arg(numero);
    if (nota.situacao != Situacao::Autorizada) return kPdfNotaNaoAutorizada.arg(numero);
    return QStringLiteral("O XML autorizado da nota %1 não foi encontrado: use \"Consulta Sefaz\" para trazê-lo e salve o PDF "
                          "novamente.")
        .arg(numero);
}

ResultadoNFe TransmissaoNFe::SalvarPDF(const std::vector<int>& numeros)
{
    const QString erro = QStringLiteral("Ocorreu Algum Erro na assinatura do Arquivo!");
    if (numeros.empty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("É necessário selecionar uma nota"));
    if (const int falta = CarregarAutorizadas(numeros))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, SemPdfSemAutorizacao(falta));
    try {
        m_nfe.NotasFiscais().ImprimirPDF();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erro + QLatin1Char('\n') + funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, kPdfGerado);
}

ResultadoNFe TransmissaoNFe::ImprimirDanfe(const std::vector<int>& numeros)
{
    if (numeros.empty() || CarregarAutorizadas(numeros) != 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("Por Favor Click no Botão \"Consulta Sefaz\" Para verificar Se a nota se "
                                               "encontra Autorizada, Caso a mesma esteja autorizada, tente imprimir  novamente!"));
    try {
        m_nfe.NotasFiscais().Imprimir();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
}

ResultadoNFe TransmissaoNFe::PreVisualizarDanfe(int numero)
{
    const NotaLida nota = Ler(numero);
    if (nota.situacao != Situacao::Gerada && nota.situacao != Situacao::Autorizada)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("O Xml ainda não foi Gerado para visualização! faça a geração primeiro"));
    NotaLida gerada = nota;
    if (gerada.arquivoGerado.trimmed().isEmpty() && ArquivoDaNota(gerada, false).isEmpty())
        gerada.arquivoGerado = gerada.arquivoTransmitido;
    const QString erro = Carregar(gerada);
    if (!erro.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, erro);
    try {
        m_nfe.NotasFiscais().Imprimir();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
}

// The event's text: the column's, else the file it names when the column holds a path.
static QByteArray TextoDoEventoImpressaoNFe(const QString& coluna)
{
    const QString t = coluna.trimmed();
    if (t.startsWith(QLatin1Char('<')) || t.isEmpty())
        return t.toUtf8();
    QFile f(t);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stored letter: its event (the column's text, else its event file) and that file's path
// (geral_pathnfe + "CartaCorrecao/" + the letter's year and month + its file name; empty without
// the folder).
struct CartaImpressaoNFe {
    QByteArray evento;
    QString nome;     // nome_arquivo_cce
    QString arquivo;  // its event file
};

static CartaImpressaoNFe LerCartaImpressaoNFe(QSqlDatabase db, const QString& pastaNFe, int numero, int seq, int loja)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(arquivo_transmitido, ''), COALESCE(nome_arquivo_cce, ''), emissao FROM "
                                    "correcao_nfe WHERE numero_nota = :pNumero AND seq_evento = :pSeq AND loja = :pLoja"),
                     {{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pSeq"), seq}, {QStringLiteral(":pLoja"), loja}});
    CartaImpressaoNFe c;
    if (!q.next())
        return c;
    c.evento = TextoDoEventoImpressaoNFe(q.value(0).toString());
    const QString nome = QFileInfo(q.value(1).toString().trimmed()).fileName();
    c.nome = nome;
    if (!pastaNFe.isEmpty() && !nome.isEmpty())
        c.arquivo = QDir(pastaNFe).filePath(QStringLiteral("CartaCorrecao/") +
                                            q.value(2).toDate().toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') + nome);
    if (c.evento.isEmpty() && !c.arquivo.isEmpty()) {
        QFile f(c.arquivo);
        if (f.open(QIODevice::ReadOnly))
            c.evento = f.readAll().trimmed();
    }
    return c;
}

// Prints (or writes as PDF) the event list the component holds.
static ResultadoNFe ImprimirEventosImpressaoNFe(RIDOzNFe& nfe, bool pdf, const QString& ok)
{
    try {
        if (pdf)
            nfe.ImprimirEventoPDF();
        else
            nfe.ImprimirEvento();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, ok);
}

ResultadoNFe TransmissaoNFe::ImprimirCancelamento(int numero)
{
    const NotaLida nota = Ler(numero);
    const QString naoEncontrado = QStringLiteral("Arquivo não encontrado, favor entre em contato com o seu programador");
    if (nota.situacao != Situacao::Cancelada || CarregarAutorizadas({numero}) != 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, naoEncontrado);
    const QByteArray evento = TextoDoEventoImpressaoNFe(
        funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(arquivo_cancelado, '') FROM nota1 WHERE numero = :pNumero")
                              + m_loja.Condicao(),
                          m_loja.Com({{QStringLiteral(":pNumero"), numero}}), m_db)
            .toString());
    m_nfe.EventoNFe().Evento.Clear();
    if (evento.isEmpty() || !m_nfe.EventoNFe().LerXMLFromString(QString::fromUtf8(evento)))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, naoEncontrado);
    return ImprimirEventosImpressaoNFe(m_nfe, false, QString());
}

ResultadoNFe TransmissaoNFe::ImprimirCartaCorrecao(int numero, int seq, bool pdf)
{
    const QString naoEncontrado = QStringLiteral("Arquivo não encontrado, favor entre em contato com o seu programador");
    const QByteArray evento = LerCartaImpressaoNFe(m_db, m_pastaGerados, numero, seq, Loja()).evento;
    m_nfe.EventoNFe().Evento.Clear();
    if (evento.isEmpty() || !m_nfe.EventoNFe().LerXMLFromString(QString::fromUtf8(evento)))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, naoEncontrado);
    // the DANFE of the note beside the letter, when it is at hand
    CarregarAutorizadas({numero});
    return ImprimirEventosImpressaoNFe(m_nfe, pdf, pdf ? QStringLiteral("PDF Gerado com sucesso!") : QString());
}

ResultadoNFe TransmissaoNFe::EnviarCartaPorEmail(int numero, int seq, const QString& para, const QString& assunto,
                                                 const QString& mensagem, const QString& copia)
{
    const CartaImpressaoNFe carta = LerCartaImpressaoNFe(m_db, m_pastaGerados, numero, seq, Loja());
    m_nfe.EventoNFe().Evento.Clear();
    if (carta.evento.isEmpty() || !m_nfe.EventoNFe().LerXMLFromString(QString::fromUtf8(carta.evento)))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("Arquivo não encontrado, favor entre em contato com o seu programador"));
    // the event file is kept beside the notes' files once the letter is mailed, and goes with it; the
    // mail goes from the stored text all the same, and a file that could not be kept is told after it
    QString naoGuardado;
    if (!carta.arquivo.isEmpty() && !QFileInfo::exists(carta.arquivo)) {
        QDir().mkpath(QFileInfo(carta.arquivo).absolutePath());
        QSaveFile f(carta.arquivo);
        if (!(f.open(QIODevice::WriteOnly) && f.write(carta.evento) == carta.evento.size() && platform::TudoNoDisco(f) &&
              f.commit()))
            naoGuardado = platform::MensagemNaoGravado(carta.arquivo);
    }
    CarregarAutorizadas({numero});
    try {
        // the letter goes as stored (the event with its signature and the authority's answer), its
        // PDF beside it
        QStringList anexos;
        if (m_nfe.DANFE) {
            m_nfe.ImprimirEventoPDF();
            static const QRegularExpression linhas(QStringLiteral("[\\r\\n]+"));
            anexos = m_nfe.DANFE->ArquivoPDF().split(linhas, Qt::SkipEmptyParts);
        }
        // the event goes once, as the stored text under its file's name (the file beside it is the same bytes)
        const QString nome = carta.nome.isEmpty() ? QStringLiteral("110110") + Ler(numero).chave +
                                                        QStringLiteral("%1-procEventoNFe.xml").arg(seq, 2, 10, QLatin1Char('0'))
                                                  : carta.nome;
        const TextosEmailCarta textos = TextosDoEmailDaCarta(numero, seq, assunto, mensagem);
        m_nfe.EnviarEmail(para.trimmed(), textos.assunto, {textos.mensagem},
                          copia.trimmed().isEmpty() ? QStringList() : QStringList{copia.trimmed()}, anexos, &carta.evento, nome);
    } catch (const std::exception& e) {
        QString falha = funcoes::MensagemErroUsuario(e);
        if (!naoGuardado.isEmpty()) falha += QStringLiteral("\n") + naoGuardado;
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, falha);
    }
    if (!naoGuardado.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::NaoGravada, QStringLiteral("Email Enviado!\n") + naoGuardado);
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QStringLiteral("Email Enviado!"));
}

ResultadoNFe TransmissaoNFe::ExportarXML(const std::vector<int>& numeros, const QString& pasta)
{
    const QString erro = QStringLiteral("Ocorreu Algum Erro na assinatura do Arquivo!");
    for (int numero : numeros) {
        const NotaLida nota = Ler(numero);
        const QByteArray xml = nota.numero ? XmlAutorizado(nota) : QByteArray();
        if (xml.isEmpty() || nota.nomeArquivo.isEmpty())
            return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("É necessário selecionar Uma nota"));
        // whole or not at all: a copy the disk cut short is never told as exported, and a file of that
        // name stays as it was
        const QString arquivo = QDir(pasta).filePath(nota.nomeArquivo);
        if (!platform::GravarInteiro(arquivo, xml))
            return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erro + QLatin1Char('\n') + platform::MensagemNaoGravado(arquivo));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, kXmlGerado);
}

}  // namespace nfedesk
