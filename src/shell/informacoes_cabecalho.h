#pragma once
// The company and customer header texts of the sale, budget and service-order slips: the emitter's
// name and documents, address and contact lines from the station's fiscal parameters, the
// customer's address and contact lines. Empty parts are left out with their separators; lines
// are joined by carriage returns.

#include <QString>

namespace UFuncoesGerais {

// The emitter's values (parametros_nota).
struct EmpresaCabecalho {
    QString cnpj, pessoa, ie, im, razaoSocial;
    QString logradouro, bairro, numero, cidade, uf, cep, complemento;
    QString telefone, celular, email;
};

// The customer's values (clientes).
struct ClienteCabecalho {
    qint64 codigo = 0;
    QString nome, endereco, bairro, numero, cidade, estado, cep, complemento, telefone, celular, email;
};

QString MontaInformacoesEmpresa(const EmpresaCabecalho& e, bool omitirNome);
// Empty for no customer (code 0) and for "CONSUMIDOR".
QString MontaInformacoesCliente(const ClienteCabecalho& c);

}  // namespace UFuncoesGerais
