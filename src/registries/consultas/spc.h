#pragma once
// The credit-bureau query through its HTTPS relay: the request's keys in their order, each value
// percent-encoded; the access password travels in the query as the relay requires and is masked in
// every message this code shows or writes. The answer is kept as "consultaspc.xml" in the data folder
// (owner-only) and read by two pure readers, one for a person and one for a company.

#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace registries {

struct EntradaSPC {
    bool empresa = false;
    QString documento;   // with or without punctuation
    QString nome;
    QString nascimento;  // dd/MM/yyyy, or empty
};

struct AcessoSPC {
    QString codigo;    // codigo_acesso
    QString senha;     // senha_acesso, revealed
    QString consulta;  // codigo_consulta (individuals)
};

// The station's row of parametros_spc (the password revealed from its protected form).
AcessoSPC LerAcessoSPC(int estacao, QSqlDatabase db);
// The input check of the query; the refusal's message, or empty when the query may go.
QString ConfereEntradaSPC(const EntradaSPC& e);
// The relay's address followed by "/spc/consulta.php?" and COD, PASS, CONSULT, NOME, NASC, DOC.
QString EnderecoConsultaSPC(const QString& relay, const AcessoSPC& acesso, const EntradaSPC& e);
// The text with the password (as typed and as encoded) replaced by asterisks.
QString MascaraSenhaSPC(QString texto, const QString& senha);

// A summary of one section: its text, red when something is recorded, and whether its group shows.
struct ResumoSPC {
    QString texto = QStringLiteral("NADA CONSTA");
    bool vermelho = false;
    bool visivel = false;
};

struct DebitoSPC { QString informante, contrato; QDate debito, disponivel; Decimal valor; };
struct ChequeCCF { QString banco, agencia; QDate ultimo; QString quantidade; };
struct ConsultaAnterior { QString tipo, informante; QDate data; };
struct DesabonoSPC { QString tipo, credor; QDate data; Decimal valor; };
struct ChequeSustado { QString banco, agencia, conta, informante, chequeInicial, chequeFinal, motivo; QDate data; };

struct RespostaSPC {
    bool lida = false;           // the text was a document
    QString mensagemStatus9;     // the bureau's refusal (status 9); nothing else is read then
    // person
    QString nome, documento, titulo, mae;
    QDate nascimento;
    QList<DebitoSPC> debitos;
    // company
    QString razaoSocial, inscricao, fantasia, endereco, cidade, bairro, cep, condicao, ramoAtividade, segmento;
    QDate fundacao;
    QString qtdDesabonos, totalDesabonos;
    QDate desabonoDe, desabonoAte;
    QList<DesabonoSPC> desabonos;
    QList<ChequeSustado> sustados;
    // both
    QList<ChequeCCF> chequesCCF;
    QList<ConsultaAnterior> anteriores;
    ResumoSPC resumoSCPC, resumoCCF, resumoAnteriores, resumoDesabonos, resumoSustados;
};

RespostaSPC LerSPCPessoa(const QByteArray& xml);
RespostaSPC LerSPCEmpresa(const QByteArray& xml);

// The settings: the relay's address and the CA bundle of its certificate.
inline const QString kGrupoSPC = QStringLiteral("ConsultaSPC");

class ConsultaSPC {
public:
    ConsultaSPC(QSqlDatabase db, int estacao);
    // The query ("Consultar"): the input check, the request, the answer kept and read. Messages
    // through the interlocutor; nothing (an empty result) after a failure. An answer naming another
    // CPF or CNPJ than the one asked is a failure, and the last answer stays.
    std::optional<RespostaSPC> Consultar(const EntradaSPC& e);
    // "Refazer Última Consulta": the stored answer read again.
    std::optional<RespostaSPC> Refazer(bool empresa) const;
    static QString ArquivoResposta();

    // Whom its refusals are told and its questions asked: the program's boxes unless the caller
    // hands another.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    AcessoSPC acesso_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace registries
