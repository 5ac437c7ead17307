#pragma once
// "Status do Serviço CTe" / "Status do Serviço MDF-e": one button asks the authority, on the desk's
// worker, whether the reception service is up; its message is shown under it. The CT-e's first
// check on a station without a certificate serial picks one and stores it (certificado_transporte.h).

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/certificado_transporte.h"
#include "invoicing/transport/gerencia_transporte.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace transportdesk {

class TFrmStatusTransporte : public QWidget {
public:
    TFrmStatusTransporte(const Descritor& d, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent = nullptr);

    void Verificar();
    // The CT-e's certificate before each check (a blank serial picked once and stored); the MDF-e
    // window has none.
    std::function<CertificadoStatus()> certificado;
    QString Status() const;
    QPushButton* Botao() const { return m_botao; }

private:
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    QPushButton* m_botao = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace transportdesk
