#pragma once
// The medicine price import from the price service: its pages posted as a form (the account's CNPJ,
// the software house's CNPJ, the password, the page), each answer a JSON page of medicines; each
// medicine found by one prepared look-up (its barcode as the product code, else its service code)
// and written by one statement (its own transaction; one another station's import created meanwhile
// is found once its row is in, and updated): name, presentation, generic flag, NCM, cost
// and price by the tax rate of its kind, the margin and the instalment price in cents half to even.
// The address, the two CNPJs and the password are settings of the group "Farmacia" (the password
// kept protected).

#include "platform/decimal.h"
#include "platform/exception.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace farmacia::precos {

// A connection failure, an HTTP error, an answer that is not the expected JSON, a price that does
// not convert, an unconfigured account.
class EImportacaoABC : public Exception {
public:
    using Exception::Exception;
};

struct ContaABC {
    QString url;
    QString cnpj;
    QString cnpjSoftwareHouse;
    QString senha;      // revealed
    QString arquivoCA;  // the CA bundle the server is checked with (empty: the system's)
};

// The settings ABCUrl, ABCCnpj, ABCCnpjSH, ABCSenha (protected), ABCArquivoCA.
ContaABC LerContaABC();
// Stores the password protected.
void GravarSenhaABC(const QString& senha);

struct MedicamentoABC {
    QString id, ean, nome, descricao, tipo, ncm, pf12, pmc12, pf18, pmc18;
};

struct PaginaABC {
    int totalPaginas = 0;
    int totalItens = 0;
    QList<MedicamentoABC> medicamentos;
};

// The page's form body, fields URL-encoded in the service's order.
QByteArray CorpoPagina(const ContaABC& conta, int pagina);
// An answer read; EImportacaoABC when it is not the expected JSON (a missing key included, a
// medicine without one of its four prices among them) or a medicine's price is no price (one that
// does not convert, a negative one, one of 1.000.000.000 or more), or its key or presentation is one
// the registry cannot take (a barcode, or a service code standing for it, that is not a number; a
// service code past 9 characters; a presentation past 45).
PaginaABC LerPagina(const QByteArray& json);

class ClienteABC {
public:
    explicit ClienteABC(ContaABC conta) : conta_(std::move(conta)) {}
    virtual ~ClienteABC() = default;
    virtual PaginaABC Pagina(int pagina);

private:
    ContaABC conta_;
};

// "" is 0; '.' (or ',') the decimal mark. EImportacaoABC when it is no number.
Decimal PrecoABC(const QString& texto);
// To the cent, half to even.
Decimal CentavosMeioPar(Decimal valor);

struct ResultadoImportacao {
    int incluidos = 0;
    int alterados = 0;
    QString Mensagem() const;  // "Importação Concluída Com Sucesso !..."
};

// Every page, every medicine. `progresso` (position, maximum) after each medicine; it may pump the
// window's events.
ResultadoImportacao Importar(QSqlDatabase db, ClienteABC& cliente, bool mesclar,
                             const std::function<void(int, int)>& progresso = {});

}  // namespace farmacia::precos
