#pragma once
// The fiscal registries, declared over the one registry form: the CFOP list, the fiscal profiles
// that bind a CFOP to the situation codes and rates of each tax, the pairs of outgoing and incoming
// profiles for goods receipt, the natures of operation and the carriers. The catalogue lists them by
// form class for the shell's form registry.

#include "platform/interlocutor.h"
#include "registries/cadastros/cadastros.h"
#include "registries/declaracao.h"

#include <QList>
#include <QVariantMap>

namespace registries {
class ControladorRegistro;
}

namespace fiscalconfig {

// The CFOP list and the profiles tell a code refused through quem; without one, the program's boxes.
registries::RegistroDeclaracao CadastroCfop(platform::Interlocutor& quem);
registries::RegistroDeclaracao CadastroCfop();
registries::RegistroDeclaracao ConfiguracaoCfop(platform::Interlocutor& quem);
registries::RegistroDeclaracao ConfiguracaoCfop();
registries::RegistroDeclaracao ConverteCfop();
registries::RegistroDeclaracao CadastroNaturezaOperacao();
registries::RegistroDeclaracao CadastroTransportadora();

// Every registry above by its form class, in menu order.
const QList<registries::RegistroCatalogo>& CatalogoFiscal();

// The carrier's fields from a company found by the public look-up (the look-up's names: nome,
// fantasia, endereco, numero, bairro, cep, municipio, uf, telefone, email): the name with the trade
// name after "/", the street with ", " and the number, district, postal code, city, state, phone and
// e-mail. The CNPJ and the state registration are not copied.
QVariantMap DadosTransportadora(const QVariantMap& empresa);

// The carrier's look-up button: asks the public register for the typed CNPJ and fills the fields
// being edited; false when nothing was filled (not editing, a person, abandoned).
bool ConsultarTransportadora(registries::ControladorRegistro& c);

}  // namespace fiscalconfig
