#pragma once
// The slip numbers of an account and wallet, and what a sale's posting hands to the slip component:
// the numbers come from the account's counter row (nosso_numero) in one statement committed at once,
// so that stations never abort over it and a retry keeps the numbers; the slip component (the slip
// desk's builder) takes the assignor of the batch the posting wrote.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace Financeiro {

// The assignor data of a sale's bank-slip batch, for the slip component that prints the slips later.
struct CedenteBoleto {
    int lote = 0;  // boletos.LANCAMENTO
    QString cobranca, layout;  // "cob" + the bank's name without blanks, "l" + the layout
    bool pessoaFisica = true;
    QString agencia, conta, digitoConta, convenio, digitoAgencia, cidade, estado, cpfCnpj, bairro, cep, complemento,
        logradouro, nome, telefone;
};

// The slip component of the sale: takes the batch's assignor and empties its list of slips. This
// build prints no slips here: the default does nothing.
class ComponenteBoleto {
public:
    virtual ~ComponenteBoleto() = default;
    virtual void Preparar(const CedenteBoleto& cedente) { (void)cedente; }
};

// The counter statement of an account and wallet, moved on by $1 numbers (created at the account's
// first number + $1) and committed at once: `origem` is a statement giving codigo_conta, conta, dc,
// ag, da, carteira and inicial (kColunasContadorNossoNumero names the account's four of them over
// `contas c`). The statement returns the account's code and the last number taken.
QString SqlContadorNossoNumero(const QString& origem);
extern const QString kColunasContadorNossoNumero;

// The account's counter row for the wallet moved on by `quantidade` numbers (committed at once,
// before the caller's transaction); the last number taken, the first being that minus
// `quantidade` - 1. nullopt when the account does not exist.
std::optional<qint64> ReservarNossosNumeros(QSqlDatabase db, int codigoConta, const QString& carteira, int quantidade);

}  // namespace Financeiro
