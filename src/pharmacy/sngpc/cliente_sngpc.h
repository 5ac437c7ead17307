#pragma once
// The client of the health agency's SNGPC web service (SOAP 1.1, document/literal, UTF-8, the
// SOAP action the namespace followed by the operation, no client certificate): check the user,
// send a zipped message, fetch a file's validation. Its addresses and namespace are settings of the
// group "Farmacia", the environment chosen by parametros_nota.sngpc_ambiente. Answers are read in
// memory through the safe parser.

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

namespace farmacia::sngpc {

// A connection failure, an HTTP error, a SOAP fault or an unreadable answer.
class EServicoSNGPC : public Exception {
public:
    using Exception::Exception;
};

// "ATENÇÃO!! Problema ao conectar com o serviço Anvisa"
extern const QString kMsgProblemaConexao;

struct EnderecoSNGPC {
    QString url;
    QString namespaceServico;  // ends with '/', so that namespace + operation is the SOAP action
    QString arquivoCA;         // the CA bundle the HTTPS server is checked with (empty: the system's)
};

// "P" selects production; any other value (empty, "H", "p") homologation. Throws EServicoSNGPC when
// the chosen address is not configured.
EnderecoSNGPC EnderecoDoAmbiente(const QString& sngpcAmbiente);

class ClienteSNGPC {
public:
    explicit ClienteSNGPC(EnderecoSNGPC endereco);

    QString ValidarUsuario(const QString& email, const QString& senha);
    QString EnviaArquivoSNGPC(const QString& email, const QString& senha, const QByteArray& arquivo, const QString& hash);
    QString ConsultaDadosArquivoSNGPC(const QString& email, const QString& senha, const QString& cnpj, const QString& hash);

private:
    QString chamar(const char* operacao, const std::initializer_list<std::pair<const char*, QString>>& argumentos);
    EnderecoSNGPC endereco_;
};

// The service took the file: its answer begins with "Arquivo recebido com sucesso" (case counts).
bool RecebidoComSucesso(const QString& resposta);

// The accented letters of the service's answers as their plain letters.
QString TiraAcentos(const QString& texto);

// The validation of a file, from the consultation's answer.
struct RetornoConsulta {
    bool temCabecalho = false;  // false: the answer has no `cabecalho`, nothing is to change
    QString dataValidacao;      // as the service wrote it
    QString mensagem;           // "[NOVA_LINHA]" as CR LF
};
RetornoConsulta LeRetornoConsultaSNGPC(const QString& resposta);

}  // namespace farmacia::sngpc
