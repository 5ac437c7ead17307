#pragma once
// The customer's account at the counter: the open titles read in one statement with their current
// values, and the cashier's marks (in full, in part, an amount spread down the list) with the totals
// and the running debt. The marks live in memory only; the posting checks the titles again under a
// lock, so another station's work on the same customer never mixes with this one.

#include "cash/contas/baixa.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace RecebimentoConta {

struct Titulo : Financeiro::TituloMarcado {
    QDate emissao;
    QString numeroProtocolo;
    int documentoLanc = 0;                    // receber.documento
    Currency debitoAcumulado, debitoAcumuladoJuros;
};

// The open titles of the customer (ORDER BY vencimento, documento, abc), marks cleared.
std::vector<Titulo> LerTitulos(QSqlDatabase db, int codigoCliente);

// Clears the marks and gives each title its current value on `hoje`.
void CalculaTitulos(std::vector<Titulo>& titulos, const Financeiro::RegraJuros& regra, const QDate& hoje,
                    bool calcularJuros);

struct Totais {
    Currency aReceber, recebido;
    Currency valorJuros;  // the interest inside the amounts marked (paid first)
};
Totais TotalizaContas(const std::vector<Titulo>& titulos);
// Running sums of the nominal and of the current values down the list.
void TotalizaDebitoAcumulado(std::vector<Titulo>& titulos);

// ---- marks ----
void BaixarTotal(Titulo& t);
void EstornarBaixa(Titulo& t);
void AlternarBaixa(Titulo& t);  // the double click: marked becomes blank, blank becomes 'T'

// A refusal of a mark, in the box's words; empty when done.
struct Resultado {
    QString alerta;
    bool espalhou = false;  // the partial amount reached the current value and was spread instead
    bool ok() const { return alerta.isEmpty(); }
};

// "Baixar Parcial" on the title at `indice`. At or above its current value, the typed amount is
// spread down the list as "Baixar Valor" does.
Resultado BaixarParcial(std::vector<Titulo>& titulos, size_t indice, Currency valorParcial,
                        const std::optional<QDate>& novoVencimento);
// "Baixar Valor": the amount spread from the first title down, skipping titles marked in full.
Resultado BaixarValor(std::vector<Titulo>& titulos, std::optional<Currency> valor);

// The account after its posting: the titles settled in full gone, those settled in part with their
// open rest (and the nominal lowered to it when below), the marks kept.
std::vector<Titulo> TitulosRestantes(const std::vector<Titulo>& titulos);

// The titles the posting settles.
std::vector<Financeiro::TituloMarcado> Marcados(const std::vector<Titulo>& titulos);

// ---- the screen's look-ups ----
// The customer's name as the screen shows it (a company by its trade name when it has one); empty
// when no customer has the code.
std::optional<QString> NomeClienteConta(QSqlDatabase db, int codigo);
// The seller's name; empty when no seller has the code.
std::optional<QString> NomeVendedorConta(QSqlDatabase db, int codigo);
// The customer's purchase credit (clientes.credito_compra).
Currency CreditoCompraConta(QSqlDatabase db, int codigo);
// The address block of the customer's statement: endereco, bairro, nome_cidade, telefone.
QStringList EnderecoClienteConta(QSqlDatabase db, int codigo);
// The station's card and cheque work tables emptied for a new receipt (those that exist).
void LimparTabelasTrabalho(QSqlDatabase db, int estacao);

// The customer of an open title found by its document or protocol number; 0 when none.
enum class CampoPesquisa { Documento, Protocolo };
int ClienteDoTitulo(QSqlDatabase db, CampoPesquisa campo, const QString& valor);

}  // namespace RecebimentoConta
