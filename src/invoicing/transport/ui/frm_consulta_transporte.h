#pragma once
// "Consulta Sefaz" of a CT-e or MDF-e: the situation the authority holds (key, protocol, status,
// message, reception) and the events registered for it, shown as the desk consulted them.

#include "invoicing/transport/gerencia_transporte.h"

#include <QDialog>

namespace transportdesk {

class TFrmConsultaTransporte : public QDialog {
public:
    TFrmConsultaTransporte(const Descritor& d, int numero, const SituacaoConsultada& s, QWidget* parent = nullptr);
};

}  // namespace transportdesk
