#pragma once
// The four conditional report forms on the report family: a code with its look-up (product,
// customer or seller), the customer report's "Simples"/"Detalhado" choice with its period, the
// street list's order. The query and the layout are MontarRelatorioCondicional's.

#include "orders/conditional/relatorios_condicional.h"
#include "reports/reportform.h"

#include <functional>

namespace orders::condicionais {

class FrmRelatorioCondicional : public relatorios::ReportForm {
    Q_OBJECT
public:
    FrmRelatorioCondicional(RelatorioCondicional tipo, QSqlDatabase db, QWidget* parent = nullptr);
    relatorios::FiltroCodigo* codigo() const { return codigo_; }
    relatorios::GrupoOpcoes* opcoes() const { return opcoes_; }

protected:
    bool temPeriodo() const override;
    bool validar() override;
    void consultar() override {}
    std::unique_ptr<report::Relatorio> relatorio() override;
    QString pObs() const override { return obs_; }

private:
    RelatorioCondicional tipoEscolhido() const;
    RelatorioCondicional tipo_;
    relatorios::FiltroCodigo* codigo_ = nullptr;
    relatorios::GrupoOpcoes* opcoes_ = nullptr;
    QString obs_;
};

// The forms' classes in the shell's form registry (the four reports and the return desk).
void RegistrarFormulariosCondicional(std::function<QSqlDatabase()> conexao);

}  // namespace orders::condicionais
