#pragma once
// The optical service order ("os"): a registry declaration with its hooks. The customer is judged
// by the desks' standing rule (an irregular one is asked about); the name on the order rotates
// through the customer's dependants; six product lines, each valued quantity × unit price; the
// sum less the discount is the order's value ("valor_nota"). Who may not type the values keeps the
// products' prices: checked where a value is written and again at the save.

#include "platform/interlocutor.h"
#include "registries/declaracao.h"

#include <QDate>
#include <QSqlDatabase>

#include <functional>

namespace registries {
class ControladorRegistro;
}

namespace orders::servico {

inline constexpr int kLinhasOtica = 6;

struct ConfigOtica {
    std::function<QDate()> hoje;
    // The user's right to type the unit prices and the discount; none given: every user has it.
    std::function<bool()> podeDigitarValores;
    // The order's print, offered after each save ("Deseja imprimir A Ordem de Serviço?"); none: no offer.
    std::function<void(int codigo)> imprimir;
};

// The hooks tell their refusals and ask their questions through `quem`, which outlives the declaration.
registries::RegistroDeclaracao CadastroOs(ConfigOtica config, platform::Interlocutor& quem = platform::caixas());

// The columns of line i (1 to 6): code, name, quantity, unit price, value.
QString ColunaOtica(const char* base, int linha);
// The next name of the order among "the customer himself" (empty) and the customer's filled
// dependants, in their order; returns the name set.
QString ProximoDependente(registries::ControladorRegistro& c, platform::Interlocutor& quem = platform::caixas());
// Each line's value and the order's totals from what the lines hold.
void TotalizarOtica(registries::ControladorRegistro& c);

inline const QString kSemDireitoValores =
    QStringLiteral("Você não tem permissão para alterar os valores da ordem de serviço.");

}  // namespace orders::servico
