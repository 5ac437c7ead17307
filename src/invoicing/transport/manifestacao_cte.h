#pragma once
// The company's list of CT-e in which it takes part, headless ("Manifestação do Destinatário Cte"):
// the national CT-e distribution read from the stored NSU, each answer's documents and its NSU in
// one transaction (the stored NSU only moves forward, so two stations never take it back; no query
// within the hour after an answer of nothing new); a CT-e file imported into the list; and the
// taker's disagreement event on a listed CT-e. The CT-e layout has no acknowledgement or
// confirmation event: those two choices are refused.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

class RIDOzCTe;

namespace transportdesk {

// A row of the list as the window shows it.
struct LinhaManifestacaoCTe {
    int pk = 0;
    QDate emissao;
    QString numero;
    std::optional<double> valor;
    QString cpfCnpj, razaoSocial, statusCte, statusManifestacao, protocolo, formaInclusao;
    QDate inclusao;
    QString chave;
};
// The rows included in the period (by their inclusion date), in that order.
std::vector<LinhaManifestacaoCTe> ListarManifestacoesCTe(QSqlDatabase db, const QDate& de, const QDate& ate);

// A refusal of the manifestation desk (its message is shown as it stands).
class EManifestacaoCTe : public std::runtime_error {
public:
    explicit EManifestacaoCTe(const QString& m) : std::runtime_error(m.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};

// The choices of the form, in their order.
enum class EscolhaCTe { Nenhuma = 0, Ciencia, Confirmacao, Desconhecimento, NaoRealizada };
// "Não Manifestada", "Ciência da operação", "Confirmação da Operação", "Desconhecimento da
// Operação", "Operação não realizada".
QString TextoEscolhaCTe(EscolhaCTe e);

inline const QString kSelecioneOpcaoCTe = QStringLiteral("Selecione uma opção de Manifestação");
inline const QString kJustificativaManifestacaoCTe = QStringLiteral("A Justificativa deve terino mínimo 15 Caracteres");
// The disagreement's text takes 255 characters at most (without the spaces around).
inline const QString kJustificativaLongaManifestacaoCTe = QStringLiteral("A Justificativa deve possuir no máximo 255 caracteres");
inline const QString kSemEventoCTe = QStringLiteral(
    "O CT-e não tem evento de Ciência ou de Confirmação da operação: use Desconhecimento ou Operação não realizada, que enviam "
    "o evento de prestação do serviço em desacordo.");
inline const QString kAguardeUmaHoraCTe = QStringLiteral(
    "A SEFAZ não tinha documentos novos na última consulta. Aguarde uma hora desde essa consulta para consultar de novo.");
inline const QString kArquivoInvalidoCTe = QStringLiteral("O arquivo selecionado é inválido. Verifique!!!");
inline const QString kOutraEmpresaCTe = QStringLiteral("Essa nota não foi Emitida para a sua Empresa! Favor Verifique");
inline const QString kJaNaListaCTe = QStringLiteral("Está nota já consta na Lista, Selecione-a e Manifeste-se sobre ela");

inline const QString kDownloadSemManifestacaoCTe =
    QStringLiteral("Para Realizar o Download do XML, você precisa Manifestar Ciencia, ou Confirmar a nota!");

struct ResultadoConsultaCTe {
    int consultas = 0;     // answers received
    int novas = 0;         // CT-e added to the list
    QString ultimoNSU;     // as stored at the end
    int cStat = 0;         // of the last answer
    QString mensagem;      // what the window shows (the authority's reason on 656)
    QStringList naoLidos;  // documents that could not be read ("NSU n (schema): reason"), told in mensagem
};

// Queries the distribution from the stored NSU (ULTIMONSU_CTE) with the company's CNPJ and state
// code: each answer's documents (a full procCTe read by the CT-e reader, a cancellation event
// marking its listed CT-e) and the answer's ultNSU are stored in one transaction; the loop ends when
// the NSU stays, at the greatest NSU, on 137 (the moment kept) or on 656 (its message). Raises
// EManifestacaoCTe(kAguardeUmaHoraCTe) without a query within the hour after nothing new, and on
// any other answer with its code and reason; what the answers before it brought stays.
ResultadoConsultaCTe ConsultarCTe(QSqlDatabase db, RIDOzCTe& cte, int cUF, const QString& cnpj, const QDate& hoje,
                                  const QDateTime& agora);

// A CT-e file ("Importar XML") added to the list as "XML Importado" when it was issued to the
// company (its recipient); a key already listed is refused. The row's key.
QString ImportarXmlCTe(QSqlDatabase db, RIDOzCTe& cte, const QString& arquivo, const QString& cnpj, const QDate& hoje);

// Sends the choice for the listed CT-e `pk`: "Desconhecimento" and "Operação não realizada" send
// the taker's disagreement event (610110) with the justification (15 characters or more); on
// acceptance (135, 136) the row and a row of its event history are written in one transaction. The
// answer's fields as the form lists them; any other answer changes nothing.
QStringList TransmitirManifestacaoCTe(QSqlDatabase db, RIDOzCTe& cte, int pk, const QString& cnpj, EscolhaCTe escolha,
                                      const QString& justificativa, const QDateTime& agora);

// "Download do XML" of the listed CT-e `pk`: refused (EManifestacaoCTe(kDownloadSemManifestacaoCTe))
// unless its manifestation is "Ciência da operação" or "Confirmação da Operação"; the row's key.
QString ChaveParaDownloadCTe(QSqlDatabase db, int pk);
// The document of `chave` asked of the distribution into `pasta` (the component's save folder, no
// month folders): the component has no query by a CT-e's key and raises its message.
void BaixarXmlCTe(RIDOzCTe& cte, int cUF, const QString& cnpj, const QString& chave, const QString& pasta);

}  // namespace transportdesk
