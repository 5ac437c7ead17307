#pragma once
// SMS through the outside gateway: one HTTP GET per message (https when the address says so, the
// certificate verified), the query keys in the gateway's order, each value percent-encoded, the
// message's blanks written as '+' (the form encoding the gateway reads back as blanks), the XML
// answer read in memory. The account comes from the station's parametros_sms row, its password kept
// protected; the address is a setting. The URL carries the password, so it is never logged or shown.
// The recipients are the store's one list, tmp_sms: refilled from the customers when the window
// opens (on any station, so every mark goes), each mark stored at once and counted over the table.
// A station sends only to the marks it made itself: a refill elsewhere is told, never sent past.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QUrl>

#include <vector>

namespace exchange {

inline const QString kCaminhoSMS = QStringLiteral("/sms/views/getsmsc.do");
inline const QString kMsgSmsEnviado = QStringLiteral("Mensagem Enviada Com Sucesso!");
inline const QString kMsgMaximoSms = QStringLiteral("Por Favor, Enviar no Máximo 20 SMSs por vez!");
inline const QString kMsgSemCelular = QStringLiteral("Por Favor,Preencher o Celular deste Cliente!");
inline const QString kMsgFalhaNumero = QStringLiteral("Ocorreu Algum Problema ao Enviar Mensagem para o Número: ");
inline constexpr int kMaximoMarcados = 20;
inline constexpr int kTamanhoMensagem = 158;

struct ContaSMS {
    QString endereco;  // "http://host" or "https://host[:porta]"; the setting "SMS/Servidor"
    QString usuario;
    QString senha;
    QString codigo;
    QString arquivoCA;  // "SMS/ArquivoCA": the bundle the https server is verified against (empty: the system's)
};
// The station's account (ESMS when it has none, or when the address setting is empty).
ContaSMS LerContaSMS(QSqlDatabase db, int estacao);
void GravarContaSMS(QSqlDatabase db, int estacao, const QString& usuario, const QString& senha, const QString& codigo);

struct MensagemSMS {
    QString celular;   // as typed, with its mask
    QString texto;
    bool imediato = true;
    QDate data;        // scheduled
    QTime hora;
};

QString DigitosCelular(const QString& celular);
// The characters the message memos accept.
bool CaractereAceito(QChar c);
QUrl UrlSMS(const ContaSMS& conta, const MensagemSMS& m);

struct RespostaSMS {
    bool respondeu = false;  // the request went through and the answer was the gateway's XML
    bool enviado = false;    // ind_sucesso "S"
    QString mensagem;        // msg_retorno, or why the request failed
};
RespostaSMS EnviarSMS(const ContaSMS& conta, const MensagemSMS& m);
// The gateway's answer read: ind_sucesso and msg_retorno of the root retorno.
RespostaSMS LerRespostaSMS(const QByteArray& xml);

// The log row of an accepted message.
void RegistrarSMS(QSqlDatabase db, const MensagemSMS& m, const QString& nome, const QDate& data, const QTime& hora);

// The log's first 100 rows, oldest first.
struct SmsEnviado {
    QString celular;
    QDate data;
    QTime hora;
    QString mensagem;
};
std::vector<SmsEnviado> LogSMS(QSqlDatabase db);

// The recipients of the bulk page.
enum class FiltroSMS { Todos, Aniversariantes, EmAtraso, Pesquisa };
struct DestinatarioSMS {
    int codigo = 0;
    QString nome;
    QString celular;
    bool enviar = false;
};
inline const QString kMsgListaRecarregada =
    QStringLiteral("A lista de clientes foi carregada de novo em outra estação e as marcas se perderam: marque os clientes novamente.");
class ListaSMS {
public:
    // Empties tmp_sms and copies every customer's code, name and phone into it, no mark set.
    static void Recarregar(QSqlDatabase db);
    // mes: 1..12 for the birthdays (0 selects nobody); dias: the days late; texto: the name searched.
    void Carregar(QSqlDatabase db, FiltroSMS filtro, int mes = 0, int dias = 1, const QString& texto = QString());
    const std::vector<DestinatarioSMS>& Linhas() const { return linhas_; }
    // Stores or clears a row's mark; the refusal's message when the mark is not taken (no phone,
    // a 21st marked row of the table).
    QString Marcar(QSqlDatabase db, int linha, bool marcar);
    // The rows of tmp_sms this list marked and that are still marked, by code; `perdidos` tells
    // whether any of them lost its mark meanwhile (the list refilled on another station).
    std::vector<DestinatarioSMS> Marcados(QSqlDatabase db, bool* perdidos = nullptr) const;

private:
    std::vector<DestinatarioSMS> linhas_;
    std::vector<int> minhas_;  // the codes this list marked
};

}  // namespace exchange
