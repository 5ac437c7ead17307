#pragma once
// The client of the popular-pharmacy programme's authorisation service (port ServicoSolicitacaoWS):
// its endpoint chosen by parametros_nota.farmaciapopular_modo, its address, namespace and test CNPJ
// settings of the group "Farmacia", the credentials of the station and of the seller revealed from
// their protected columns, never logged.

#include "pharmacy/farmaciapopular/soap_rpc.h"

#include <QSqlDatabase>
#include <QString>

namespace farmacia::popular {

// A transport failure, an HTTP error or a SOAP fault.
class EServicoFP : public Exception {
public:
    using Exception::Exception;
};
// The service could not be reached or gave no answer: the message says so in Portuguese, with what
// the cashier can do (try again, or finish the sale without the programme).
class EServicoFPIndisponivel : public EServicoFP {
public:
    using EServicoFP::EServicoFP;
};
QString MensagemServicoIndisponivel(const QString& url);

struct EnderecoFP {
    QString url;
    QString ns;
    QString arquivoCA;
    bool producao = true;
};
// "P" (blanks around ignored) production; anything else homologation.
EnderecoFP EnderecoDoModo(const QString& modo);
// The CNPJ homologation requests carry (a setting).
QString CnpjTeste();

struct CredenciaisFP {
    QString usuarioFarmacia;
    QString senhaFarmacia;
    QString usuarioVendedor;  // the seller's CPF, digits
    QString senhaVendedor;
    ObjetoFP objeto() const;
};
// The station's and the seller's credentials. Throws EServicoFP with the Parts' texts when the
// seller has no CPF or no programme password.
CredenciaisFP LerCredenciais(QSqlDatabase db, int estacao, int loja, int codigoVendedor);

class ClienteFP {
public:
    explicit ClienteFP(EnderecoFP endereco) : endereco_(std::move(endereco)) {}
    // Runs the operation; its answer of the declared result type.
    ObjetoFP Chamar(const QString& operacao, const ObjetoFP& in0, const CredenciaisFP& credenciais);
    const EnderecoFP& Endereco() const { return endereco_; }

private:
    EnderecoFP endereco_;
};

}  // namespace farmacia::popular
