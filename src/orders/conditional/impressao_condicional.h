#pragma once
// The conditional's 48-column slip (a pure function of the posted conditional, its customer and the
// moment given) and the printout routine: "Imprimir Condicional?", then numero_vias copies by the
// first two characters of impressora: the page ("01", "03": plain or by product group, through the
// report engine's options window) after "Deseja imprimir na Jato de Tinta/Laser?", or the slip, its
// second copy asked first.

#include "cash/comprovantes.h"
#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace orders::condicionais {

struct DadosSlipCondicional {
    int numero = 0;
    QDate emissao;
    int tipo = 0;
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor;
    QString endereco, bairro, telefone, telefoneEmpresa;
    Currency total;
    struct Item {
        QString codigo, nome;
        Decimal qtd;
        Currency valorUn, valorTotal;
    };
    std::vector<Item> itens;
};

struct ConfigSlipCondicional {
    QString impressora, outraImpressora, porta, mensagem1, mensagem2, mensagem3;
    int numeroVias = 1, linhasPular = 0;
    bool porCategoria = false;  // impressao_por_categoria: the page by product group
    static ConfigSlipCondicional Ler(QSqlDatabase db, int estacao);
};

UFuncoesCaixa::Escritas SlipCondicional(const DadosSlipCondicional& d, const ConfigSlipCondicional& cfg,
                                        const UFuncoesCaixa::EmpresaComprovante& empresa, const QDateTime& agora);
DadosSlipCondicional LerSlipCondicional(QSqlDatabase db, int numero);

class ImpressoraCondicional : public ImpressaoCondicional {
public:
    ImpressoraCondicional(QSqlDatabase db, int estacao, QString titulo = QStringLiteral("Inclusão De Condicional"))
        : db_(db), estacao_(estacao), titulo_(std::move(titulo)) {}
    void Imprimir(int numero) override { Executar(numero); }
    bool Executar(int numero);
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

private:
    QSqlDatabase db_;
    int estacao_;
    QString titulo_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::condicionais
