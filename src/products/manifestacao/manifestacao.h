#pragma once
// The recipient's manifestation of the NF-e issued to the company, on the station's NF-e component:
// the national distribution read from the last NSU (each answer's notes and the new NSU in one
// transaction; the stored NSU only moves forward, so two stations never take it back; after an
// answer of nothing new no query is sent for an hour), the manifestation events and the download of
// a note by its key into the folder given for that call.

#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class NotaFiscal;
class RIDOzNFe;

namespace Manifestacao {

class EManifestacao : public Exception {
public:
    using Exception::Exception;
};

// The choices of the form, in their order; the status text each gives the note.
enum class Escolha { Nenhuma = 0, Ciencia, Confirmacao, Desconhecimento, NaoRealizada };
QString TextoEscolha(Escolha e);  // "Não Manifestada", "Ciência da operação", ...

extern const QString kSelecioneOpcao;      // "Selecione uma opção de Manifestação"
extern const QString kJustificativaCurta;  // fewer than 15 characters for "Operação não realizada"
extern const QString kSucesso;             // "Manifestação Efetuada Com Sucesso!"
extern const QString kDownloadSemCiencia;  // download of a note neither acknowledged nor confirmed
extern const QString kAguardeUmaHora;      // a query within the hour after nothing new

// The authority the events go to: the national environment (91), whatever the key's state.
int OrgaoEvento(const QString& chave);

struct ResultadoConsulta {
    int consultas = 0;  // answers received
    int novas = 0;      // notes added to the list
    QString ultimoNSU;
    // documents of the answers that could not be read ("NSU n (schema): reason"): the stored NSU
    // goes past them, so they are told
    QStringList naoLidos;
};

// Queries the distribution from the stored NSU until nothing is left; EManifestacao(kAguardeUmaHora)
// without a query when the last answer of nothing new is less than an hour old. An error stops the
// loop; what the answers before it brought stays.
ResultadoConsulta Consultar(QSqlDatabase db, RIDOzNFe& nfe, int cUF, const QString& cnpj, const QDate& hoje,
                            const QDateTime& agora);

// Sends the choice for the listed note `pk`; on acceptance (135, 136) its row and a row of its event
// history are written in one transaction. The authority's answer as the form lists it.
QString Transmitir(QSqlDatabase db, RIDOzNFe& nfe, int pk, const QString& cnpj, Escolha escolha,
                   const QString& justificativa, const QDateTime& agora);

// Downloads an acknowledged or confirmed note by its key into `pasta`; the file's path.
QString Baixar(QSqlDatabase db, RIDOzNFe& nfe, int pk, int cUF, const QString& cnpj, const QString& pasta);

// Downloads the note of key `chave` into `pasta` (the component's own folder settings put back
// afterwards); the file's path. EManifestacao with the authority's reason when nothing came, or
// naming the other note when the answer brought another key's document.
QString BaixarChave(RIDOzNFe& nfe, int cUF, const QString& cnpj, const QString& chave, const QString& pasta);

extern const QString kJaNaLista;  // "Esta nota já consta na Lista, Selecione-a e Manifeste-se sobre ela"

// A note's XML file added to the list ("XML Importado"), after `conferir` (the goods receipt's
// checks of the note, throwing its refusal) let it through; a key already listed (in any period) is
// refused. The row's key.
QString ImportarXml(QSqlDatabase db, RIDOzNFe& nfe, const QString& arquivo, const QDate& hoje,
                    const std::function<void(NotaFiscal&)>& conferir);

// A note of the list as stored (dates ISO, null ones absent), and the events sent about a key.
struct NotaManifesto {
    int pk = 0;
    QString chave;  // trimmed
    std::optional<QString> emissao;
    QString numero;
    std::optional<QString> total;
    QString cpfCnpj, razaoSocial, tipoOperacao, statusNfe, statusManifestacao, protocolo, formaInclusao;
    std::optional<QString> dataInclusao;
};
// The notes included in the period, in list order.
std::vector<NotaManifesto> NotasDoPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate);

struct EventoManifesto {
    QString chave;
    std::optional<QString> data;
    QString protocolo, sequencia, status;
};
std::vector<EventoManifesto> EventosDaChave(QSqlDatabase db, const QString& chave);

}  // namespace Manifestacao
